// The host's control of the add-on.
#include "sound_addon.h"
#include "sound_board.h"
#include "sound_report.h"

extern "C" {

// The pointer goes straight to SetDataDir; MapSoundName takes a null or empty folder as the
// current directory.
OBSOUND_API void OBSoundHost_SetDataDir(const char *dir) { obsound::SetDataDir(dir); }

OBSOUND_API void OBSoundHost_SetTime(double real_seconds) { obsound::SetTime(real_seconds); }

// With a null cb, reports go to stderr. A key already recorded is not sent again to a callback set
// later, until ForgetReports clears it.
OBSOUND_API void OBSoundHost_SetLogCallback(void (*cb)(const char *msg)) { obsound::SetLogCallback(cb); }

OBSOUND_API void OBSoundHost_SetEventCallback(void (*cb)(int id, int slot, const char *what)) {
  obsound::SetEventCallback(cb);
}

OBSOUND_API int OBSoundHost_GetSlot(int id, int slot, OBSoundSlotState *out) { return obsound::GetSlot(id, slot, out); }

OBSOUND_API int OBSoundHost_GetPlay(int id, int slot, OBSoundPlayState *out) { return obsound::GetPlay(id, slot, out); }

OBSOUND_API int OBSoundHost_GetOption(int id, int option) { return obsound::GetOption(id, option); }

// The module routines call CountCall before anything else, so calls refused for a bad id or slot
// count too.
OBSOUND_API int OBSoundHost_GetCallCount(void) { return obsound::CallCount(); }

OBSOUND_API void OBSoundHost_Reset(void) { obsound::Reset(); }

}  // extern "C"
