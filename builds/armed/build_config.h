// TavrinArmed: eight missiles on a weapons pod.
#pragma once

#include "host/orbiter_types.h"

namespace build {

constexpr const char *kName = "TavrinArmed";
constexpr const char *kBodyMesh = "Ombrel\\StryvelA";
constexpr UINT kCockpitMesh = 2;               // index of the cockpit mesh in the mesh set
constexpr double kStartThrust = 550000.0;      // rotor limit from engine start [N]
constexpr double kFlightThrust = 750000.0;     // rotor limit in the flight envelope [N]
constexpr double kPitchNeedleSweep = -333.0;   // [deg]
constexpr double kCameraAoaSign = -1.0;        // vertical camera offset 0.05 - aoa_tilt

// State of the stores this build carries, one set per vessel.
struct StoreState {
  double missiles_fired = 0.0;       // 0..8, only grows
  double launch_request = 0.0;       // 1.0 while a launch waits for the next step
  double missiles_released = 0.0;    // missiles already created as vessels, 0..missiles_fired
  double cockpit_mesh_index = 0.0;   // recorded each time the mesh set is built
  MESHHANDLE mesh_pod = nullptr;
  MESHHANDLE mesh_missile[8] = {};   // missiles 1..8 at [0..7]
};

}  // namespace build
