// The routines vessel modules bind by name. Each only counts the call and hands it to the
// bookkeeping, so a module defining the same names cannot redirect the library's own work.
//
// OBSOUND_OMIT_SETFREQUENCY and OBSOUND_OMIT_GETVESSELSOUNDID3 leave a routine out, to build the
// incomplete add-ons that a module must refuse to bind.
#include "sound_routines.h"

#include "sound_board.h"

namespace {

const int kInterfaceVersion = 35;  // 3.5

}  // namespace

extern "C" {

OBSOUND_API int LoadVesselWaveOBSound3(int id, int slot, char *file, int playmode) {
  obsound::CountCall();
  return obsound::LoadWave(id, slot, file, playmode);
}

OBSOUND_API int PlayVesselWaveOBSound3(int id, int slot, int loop, int volume, int frequency) {
  obsound::CountCall();
  return obsound::PlayWave(id, slot, loop, volume, frequency, false);
}

OBSOUND_API int PlayVesselExclusiveWaveOBSound3(int id, int slot, int loop, int volume, int frequency) {
  obsound::CountCall();
  return obsound::PlayWave(id, slot, loop, volume, frequency, true);
}

OBSOUND_API int StopVesselWave3(int id, int slot) {
  obsound::CountCall();
  return obsound::StopWave(id, slot);
}

OBSOUND_API int IsPlayingVesselWave3(int id, int slot) {
  obsound::CountCall();
  return obsound::IsPlaying(id, slot);
}

OBSOUND_API int IsPlayingRadioVesselWave(int id) {
  obsound::CountCall();
  return obsound::IsPlayingRadio(id);
}

OBSOUND_API int SoundOption3(int id, int option, int onoff) {
  obsound::CountCall();
  return obsound::SetOption(id, option, onoff);
}

#ifndef OBSOUND_OMIT_SETFREQUENCY
OBSOUND_API int SetFrequency(int id, int slot, int frequency) {
  obsound::CountCall();
  return obsound::ChangeFrequency(id, slot, frequency);
}
#endif

#ifndef OBSOUND_OMIT_GETVESSELSOUNDID3
OBSOUND_API int GetVesselSoundID3(void *hVessel) {
  obsound::CountCall();
  return obsound::VesselSoundId(hVessel);
}
#endif

OBSOUND_API int ReplaceStockOBSound3(int id, int stocksound, char *file) {
  obsound::CountCall();
  return obsound::ReplaceStock(id, stocksound, file);
}

OBSOUND_API int GetVersionOBSound3(void) {
  obsound::CountCall();
  return kInterfaceVersion;
}

}  // extern "C"
