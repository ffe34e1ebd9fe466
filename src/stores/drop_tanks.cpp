// Drop tanks: release command and release section.
#include "controls/sound_slots.h"
#include "host/orbiter_sound.h"
#include "vessel/tavrin.h"

namespace {
const double kMinReleaseAltitude = 10.0;   // release only strictly above this [m]
const UINT kDropTankMeshIndex = 2;         // after airframe and cockpit
const char kDropTankVessel[] = "Plenmor-Droptanks";
const char kDropTankClass[] = "Quarn\\Plenmor-Droptanks";
}  // namespace

// K is left to the host when nothing is released.
int Tavrin::tank_release_command() {
  if (GetAltitude() > kMinReleaseAltitude && tanks_dropped < 1.0) {
    PlayVesselWaveOBSound3(sound_id, SND_LAUNCH, kOnce, kFullVolume, kOwnRate);
    launch_request = 1.0;
    tanks_dropped = tanks_dropped + 1.0;
    return 1;
  }
  return 0;
}

// The propellant still in the tanks leaves with them; none of it passes to the main tank.
void Tavrin::drop_tank_release() {
  if (!(tanks_dropped > 0.0 && launch_request == 1.0)) return;
  if (tanks_dropped == 1.0) {
    DelMesh(kDropTankMeshIndex, false);
    DelPropellantResource(ph_droptank[0]);
    DelPropellantResource(ph_droptank[1]);
    SpawnStore(kDropTankVessel, kDropTankClass, _V(0.0, 0.0, 0.0));
  }
  launch_request = 0.0;
}
