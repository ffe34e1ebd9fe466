// Engine sound: connection to the sound add-on after creation, and the engine loops each step.
#include "controls/sound_slots.h"
#include "host/orbiter_sound.h"
#include "vessel/tavrin.h"

namespace {

// The add-on takes file names as writable strings.
char kEngineWave[] = "Sound\\Vessel\\Stryvel\\Quarn\\Stryvel-Eng.wav";
char kEngine2Wave[] = "Sound\\Vessel\\Stryvel\\Quarn\\Stryvel-Eng2.wav";
char kStartWave[] = "Sound\\Vessel\\Stryvel\\Quarn\\Stryvel-Start.wav";
char kStopWave[] = "Sound\\Vessel\\Stryvel\\Quarn\\Stryvel-Stop.wav";
char kLaunchWave[] = "Sound\\Vessel\\Stryvel\\Quarn\\Stryvel-Launch.wav";

// The add-on's play modes at load: the second engine loop has a mode of its own.
const int kWaveMode = 2;
const int kSecondLoopMode = 3;

struct SoundOptionValue {
  int option, value;
};
const SoundOptionValue kSoundOptions[] = {{5, 0}, {6, 0}, {7, 0}, {1, 0}, {13, 1}, {14, 0}, {16, 0}, {17, 0}};

const double kSilentLevel = 0.001;            // rotor levels up to this make no engine sound
const double kFrequencyPerLevel = 6000.0;     // [Hz] per unit of rotor level
const double kFrequencyAtZero = 14000.0;      // [Hz]
const double kMinFrequency = 11500.0;         // [Hz]
const double kMaxFrequency = 22500.0;         // [Hz]
const double kCockpitFrequencyDrop = 800.0;   // [Hz] heard from inside the cabin

const int kLoop = 1;
const int kCockpitEngine2Volume = 180;
const int kCockpitEngineVolume = 220;
const int kExternalEngineVolume = 255;
const int kEngine2Volume = 250;

}  // namespace

void Tavrin::clbkPostCreation() {
  sound_id = ConnectToOrbiterSoundDLL3(GetHandle());
  LoadVesselWaveOBSound3(sound_id, SND_ENGINE, kEngineWave, kWaveMode);
  LoadVesselWaveOBSound3(sound_id, SND_ENGINE2, kEngine2Wave, kSecondLoopMode);
  LoadVesselWaveOBSound3(sound_id, SND_START, kStartWave, kWaveMode);
  LoadVesselWaveOBSound3(sound_id, SND_STOP, kStopWave, kWaveMode);
  LoadVesselWaveOBSound3(sound_id, SND_LAUNCH, kLaunchWave, kWaveMode);
  for (const SoundOptionValue &o : kSoundOptions) SoundOption3(sound_id, o.option, o.value);
}

// The loops wait for the start sound to end, then follow the rotor level every step; the add-on
// keeps a playing loop going and only takes the new volume and frequency.
void Tavrin::engine_sound() {
  if (engine_state != 1.0) return;
  if (!(GetThrusterLevel(th_rotor) > kSilentLevel)) return;
  if (IsPlayingVesselWave3(sound_id, SND_START) != 0) return;
  engine_frequency = GetThrusterLevel(th_rotor) * kFrequencyPerLevel + kFrequencyAtZero;
  if (engine_frequency < kMinFrequency) {
    engine_frequency = kMinFrequency;
  } else if (engine_frequency > kMaxFrequency) {
    engine_frequency = kMaxFrequency;
  }
  const int frequency = static_cast<int>(engine_frequency);
  const int cockpit_frequency = static_cast<int>(engine_frequency - kCockpitFrequencyDrop);
  if (oapiCameraInternal()) {
    PlayVesselWaveOBSound3(sound_id, SND_ENGINE2, kLoop, kCockpitEngine2Volume, cockpit_frequency);
    PlayVesselWaveOBSound3(sound_id, SND_ENGINE, kLoop, kCockpitEngineVolume, cockpit_frequency);
  } else {
    PlayVesselWaveOBSound3(sound_id, SND_ENGINE, kLoop, kExternalEngineVolume, frequency);
  }
  PlayVesselWaveOBSound3(sound_id, SND_ENGINE2, kLoop, kEngine2Volume, frequency);
}
