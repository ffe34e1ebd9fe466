// Keyboard commands. Only presses count; the keyboard state (modifiers) is not looked at.
#include "controls/sound_slots.h"
#include "host/orbiter_sound.h"
#include "vessel/tavrin.h"

namespace {
const double kIdleLevel = 0.01;   // rotor level at engine start and stop
}

int Tavrin::clbkConsumeBufferedKey(KeyCode key, bool down, char *) {
  if (!down) return 0;
  if (key == OAPI_KEY_G) {
    engine_command();
    return 1;
  }
  return store_key(key);
}

// G starts a stopped engine and stops a running one. Only the engine loops are stopped, so a
// start or stop sound still playing runs to its end.
void Tavrin::engine_command() {
  if (engine_state == 0.0) {
    SetThrusterLevel(th_rotor, kIdleLevel);
    SetThrusterMax0(th_rotor, build::kStartThrust);
    PlayVesselWaveOBSound3(sound_id, SND_START, kOnce, kFullVolume, kOwnRate);
    engine_state = 1.0;
  } else if (engine_state == 1.0) {
    // the level stays at idle while the limit is 0
    SetThrusterLevel(th_rotor, kIdleLevel);
    SetThrusterMax0(th_rotor, 0.0);
    StopVesselWave3(sound_id, SND_ENGINE);
    StopVesselWave3(sound_id, SND_ENGINE2);
    PlayVesselWaveOBSound3(sound_id, SND_STOP, kOnce, kFullVolume, kOwnRate);
    engine_state = 0.0;
  }
}
