// TavrinTanks: two drop tanks, jettisoned once; refuelled on the ground.
#pragma once

#include "host/orbiter_types.h"

namespace build {

constexpr const char *kName = "TavrinTanks";
constexpr const char *kBodyMesh = "Ombrel\\Stryvel";
constexpr UINT kCockpitMesh = 1;               // index of the cockpit mesh in the mesh set
constexpr double kStartThrust = 950000.0;      // rotor limit from engine start [N]
constexpr double kFlightThrust = 950000.0;     // rotor limit in the flight envelope [N]
constexpr double kPitchNeedleSweep = -222.0;   // [deg]
constexpr double kCameraAoaSign = -1.0;        // vertical camera offset 0.05 - aoa_tilt

struct StoreState {
  double tanks_dropped = 0.0;        // 0.0 carried, 1.0 released
  double launch_request = 0.0;       // 1.0 while a release waits for the next step
  double refuel_request = 0.0;       // 1.0 while a refuelling waits for the next step
  MESHHANDLE mesh_droptanks = nullptr;
  PROPELLANT_HANDLE ph_droptank[2] = {};
};

}  // namespace build
