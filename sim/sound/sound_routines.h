// The routines of the sound add-on that vessel modules bind by name (interface version 3.5).
// Not to be included next to the module's binder, which declares functions of the same names.
#pragma once

#include "sound_export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Invalid ids or slots return 0 and change nothing. File names are relative to the data folder,
// with backslashes as separators ("Sound\Vessel\Engine.wav").

// 1 when the wave was loaded into the slot; a missing, unreadable or refused file empties the slot.
OBSOUND_API int LoadVesselWaveOBSound3(int id, int slot, char *file, int playmode);
// loop 0 starts (or restarts) a one-shot; loop nonzero starts a loop, or, while the slot plays,
// only takes the new volume and frequency. frequency 0 is the file's own rate. 1 when it plays.
OBSOUND_API int PlayVesselWaveOBSound3(int id, int slot, int loop, int volume, int frequency);
// As PlayVesselWaveOBSound3, after stopping every other slot of the same id.
OBSOUND_API int PlayVesselExclusiveWaveOBSound3(int id, int slot, int loop, int volume, int frequency);
OBSOUND_API int StopVesselWave3(int id, int slot);
// Nonzero while the slot plays: a loop until stopped, a one-shot until its length has passed.
OBSOUND_API int IsPlayingVesselWave3(int id, int slot);
// There is no radio here: always 0.
OBSOUND_API int IsPlayingRadioVesselWave(int id);
// Stores the value of option 1..17 for the id; 1 when stored.
OBSOUND_API int SoundOption3(int id, int option, int onoff);
// Changes the frequency of a loaded wave; a one-shot in progress plays its rest at the new rate.
OBSOUND_API int SetFrequency(int id, int slot, int frequency);
// Hands out ids in order of first request; the same handle keeps its id. -1 for null or when
// all ids are taken.
OBSOUND_API int GetVesselSoundID3(void *hVessel);
// Stock sounds are not simulated: checks that the file can be read, 1 when it can.
OBSOUND_API int ReplaceStockOBSound3(int id, int stocksound, char *file);
// 35, for interface version 3.5.
OBSOUND_API int GetVersionOBSound3(void);

#ifdef __cplusplus
}
#endif
