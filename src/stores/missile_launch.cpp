// Missile stores: fire command and launch section.
#include "controls/sound_slots.h"
#include "host/orbiter_sound.h"
#include "stores/missile_stations.h"
#include "vessel/tavrin.h"

namespace {
const double kMinReleaseAltitude = 10.0;   // fire only strictly above this [m]
const double kMissileCount = 8.0;
}  // namespace

// J is consumed whether or not a missile is released. The missile leaves in the next step.
int Tavrin::fire_command() {
  if (GetAltitude() > kMinReleaseAltitude && missiles_fired < kMissileCount) {
    PlayVesselWaveOBSound3(sound_id, SND_LAUNCH, kOnce, kFullVolume, kOwnRate);
    launch_request = 1.0;
    missiles_fired = missiles_fired + 1.0;
  }
  return 1;
}

// Several fire commands may be accepted before a step runs: every missile they passed is
// released here, in station order, so none disappears from the pod without becoming a vessel.
void Tavrin::missile_launch() {
  if (!(missiles_fired > 0.0 && launch_request == 1.0)) return;
  rebuild_mesh_set();
  for (int k = 1; k <= 8; ++k) {
    if (k > missiles_released && k <= missiles_fired) {
      const MissileStation &s = missile_station[k - 1];
      SpawnStore(s.vessel_name, s.class_name, _V(s.x, s.y, s.z));
    }
  }
  missiles_released = missiles_fired;
  launch_request = 0.0;
}
