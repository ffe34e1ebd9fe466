// The host's stand-in for the sound add-on (interface version 3.5).
//
// The library keeps, per vessel sound id (0..59) and slot (1..60), which wave is loaded and
// whether and how it plays, on a clock the host pushes in. It produces no audio: it is the
// bookkeeping that a vessel's sound calls drive, for the host, its tests and its telemetry.
//
// Vessel modules find the library among those already loaded by its name "OrbiterSound.so" and
// bind the routines of sound_routines.h by name. The host loads it by full path and drives it
// through the functions here. Everything is single-threaded: call it from the simulation thread.
//
// This header does not declare the module-facing routines, so that it can be included next to
// the module's own binder, whose functions have the same names.
#pragma once

#include "sound_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OBSoundSlotState {
  int loaded;          // 1 when a wave is loaded
  char file[260];      // the name as the module gave it
  char path[1024];     // where it was read from
  int playmode;        // as given at load
  int playing;         // 1 while it plays, on the current clock
  int loop;            // loop flag of the latest play
  int volume;          // of the latest play or update
  int frequency;       // of the latest play, update or SetFrequency; 0 = the file's own rate
  double length_s;     // wave length at the file's own rate [s]
  double started_at;   // clock when it last started [s]
  int play_count;      // starts and restarts since it was loaded
  int update_count;    // loop plays that only updated volume and frequency
} OBSoundSlotState;

// What a slot plays, without the file names: cheap enough to ask every frame.
typedef struct OBSoundPlayState {
  int playing;         // 1 while it plays, on the current clock
  int volume;          // of the latest play or update
  int frequency;       // of the latest play, update or SetFrequency; 0 = the file's own rate
} OBSoundPlayState;

// Folder under which module file names are looked up; "." (the working directory) until set.
OBSOUND_API void OBSoundHost_SetDataDir(const char *dir);
// Sets the sound clock: the run's real time [s] (simulated time divided by time acceleration).
// One-shots that have ended by then stop, with an "end" event. Earlier or non-finite times are
// ignored: the clock only goes forward.
OBSOUND_API void OBSoundHost_SetTime(double real_seconds);
// Problems (unreadable or refused files, each reported once) go here; to stderr when null.
OBSOUND_API void OBSoundHost_SetLogCallback(void (*cb)(const char *msg));
// what: "load", "play" (a sound starts or restarts, not a loop update), "stop", "end".
OBSOUND_API void OBSoundHost_SetEventCallback(void (*cb)(int id, int slot, const char *what));
// 1 and fills *out for a valid id and slot; 0 otherwise.
OBSOUND_API int OBSoundHost_GetSlot(int id, int slot, OBSoundSlotState *out);
// The same for the slot's playing state, volume and frequency only.
OBSOUND_API int OBSoundHost_GetPlay(int id, int slot, OBSoundPlayState *out);
// The option's last value, or -1 when never set or out of range.
OBSOUND_API int OBSoundHost_GetOption(int id, int option);
// Calls received through the module-facing routines, valid or not, since load or reset.
OBSOUND_API int OBSoundHost_GetCallCount(void);
// Forgets ids, slots, options and reported files and sets the clock to 0. Keeps the data folder
// and the callbacks.
OBSOUND_API void OBSoundHost_Reset(void);

#ifdef __cplusplus
}
#endif
