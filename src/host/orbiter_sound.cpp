/*
 * Looks up the sound add-on's routines by name in the library already loaded into the process and
 * passes the vessel's sound calls on to them. ConnectToOrbiterSoundDLL3 has to succeed first: it
 * fills one table of function pointers, which all vessels of the module share, and returns the id
 * that the other calls take. Each forwarder tests its pointer and then the ids, slots or options
 * it checks, and returns 0 if a test fails. A connection either binds the required routines
 * together or leaves the table empty, and its failures go to a log file with a capped number of
 * messages.
 */
#include "host/orbiter_sound.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Lookup by name checks no signature, so these types must match the add-on's routines exactly; a
// mismatch would still compile and bind.
typedef int (*LoadWaveFn)(int, int, char *, int);
typedef int (*PlayWaveFn)(int, int, int, int, int);
typedef int (*IdSlotFn)(int, int);
typedef int (*IdFn)(int);
typedef int (*OptionFn)(int, int, int);
typedef int (*SetFrequencyFn)(int, int, int);
typedef int (*GetIdFn)(OBJHANDLE);
typedef int (*ReplaceStockFn)(int, int, char *);
typedef int (*VersionFn)();

#if defined(_WIN32)
typedef HMODULE ModuleHandle;
const char *const kAddonModuleName = "OrbiterSound.dll";
#else
typedef void *ModuleHandle;
const char *const kAddonModuleName = "OrbiterSound.so";
#endif

const std::uint32_t kIdCount = 60;      // ids 0..59
const std::uint32_t kSlotFirst = 1;     // slots 1..60
const std::uint32_t kSlotLast = 60;
const std::uint32_t kOptionFirst = 1;   // options 1..17
const std::uint32_t kOptionLast = 17;
// The count starts at 0 and is tested before writing, so the message written at count 100 is the
// 101st and last.
const int kLogMessageLimit = 100;       // messages are written while the count is at most this

const char *const kLogFileName = "OrbiterSound_Log.txt";
const char *const kMsgNullHandle =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL3: A vessel passed a NULL handle to this function";
const char *const kMsgNotLoaded =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL3: Unable to connect to OrbiterSound 3.5 - not installed or activated";
const char *const kMsgRoutinesMissing =
    "ERR02= ConnectToOrbiterSoundDLL3: Unable to find routines missing OrbiterSound3.5 ?";
const char *const kMsgNoGetId = "ERR03= unable to connect to GetMyID, Older OrbiterSound.dll ?";

// A null pointer means "not bound", so assigning a fresh Routines() disconnects every forwarder at
// once.
struct Routines {
  LoadWaveFn load_wave = nullptr;
  PlayWaveFn play_wave = nullptr;
  PlayWaveFn play_exclusive = nullptr;
  IdSlotFn stop_wave = nullptr;
  IdSlotFn is_playing = nullptr;
  IdFn is_playing_radio = nullptr;
  OptionFn sound_option = nullptr;
  SetFrequencyFn set_frequency = nullptr;
  GetIdFn get_id = nullptr;
  ReplaceStockFn replace_stock = nullptr;
  VersionFn get_version = nullptr;
};

Routines g_routines;             // all null until connected
int g_log_count = 0;             // log messages written since the module was loaded

// The cast turns a negative id into a huge value, so one comparison covers both ends: -1 becomes
// 4294967295 and fails. The -1 of a failed connection can therefore be passed on to any forwarder.
bool ValidId(int id) { return static_cast<std::uint32_t>(id) < kIdCount; }

bool ValidSlot(int slot) {
  const std::uint32_t s = static_cast<std::uint32_t>(slot);
  return s >= kSlotFirst && s <= kSlotLast;
}

bool ValidOption(int option) {
  const std::uint32_t o = static_cast<std::uint32_t>(option);
  return o >= kOptionFirst && o <= kOptionLast;
}

// A message that cannot be written (the file cannot be opened or the write fails) is dropped
// and not counted, so the limit counts only messages that reached the file.
void WriteLog(const char *message) {
  if (g_log_count > kLogMessageLimit) return;
  std::FILE *probe = std::fopen(kLogFileName, "r");
  // errno is read only when the open failed. A file that is there but cannot be read counts as
  // existing, so it does not get a second heading.
  const bool existed = probe != nullptr || errno != ENOENT;
  if (probe != nullptr) std::fclose(probe);
  std::FILE *log = std::fopen(kLogFileName, "a");
  if (log == nullptr) return;
  bool ok = true;
  if (!existed) ok = std::fprintf(log, "Orbiter Sound Log Started\n*****************************\n\n") >= 0;
  ok = ok && std::fprintf(log, "--------------------------------------\n%s\n\n", message) >= 0;
  // fclose stands first so that the file is closed even after a failed write. It also flushes the
  // buffer, so a full disk may show up only here.
  ok = (std::fclose(log) == 0) && ok;
  if (ok) ++g_log_count;
}

ModuleHandle FindLoadedAddon() {
#if defined(_WIN32)
  return GetModuleHandleA(kAddonModuleName);
#else
  // RTLD_NOLOAD yields a handle only if the library is already resident and never loads it, but a
  // successful call still adds a reference.
  return dlopen(kAddonModuleName, RTLD_NOW | RTLD_NOLOAD);
#endif
}

// Gives back the reference that finding the add-on took (the Windows lookup takes none), so
// that how long the add-on stays loaded is the host's business alone.
void ReleaseAddon(ModuleHandle module) {
#if defined(_WIN32)
  (void)module;
#else
  dlclose(module);
#endif
}

// Fn is deduced from the field passed as out, which gives the cast its type. A name that is not
// found leaves null there.
template <typename Fn>
void Bind(ModuleHandle module, const char *name, Fn &out) {
#if defined(_WIN32)
  // Through void* so the compiler does not take FARPROC's own signature as the real one.
  out = reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(module, name)));
#else
  out = reinterpret_cast<Fn>(dlsym(module, name));
#endif
}

}  // namespace

int ConnectToOrbiterSoundDLL3(OBJHANDLE hVessel) noexcept {
  // A null handle returns before the table is touched, so bindings made for other vessels keep
  // working.
  if (hVessel == nullptr) {
    WriteLog(kMsgNullHandle);
    return -1;
  }
  ModuleHandle module = FindLoadedAddon();
  if (module == nullptr) {
    // Routines bound earlier may belong to a copy the host has unloaded since.
    g_routines = Routines();
    WriteLog(kMsgNotLoaded);
    return -1;
  }
  // Filled locally first, so an incomplete set never reaches the shared table.
  Routines r;
  Bind(module, "LoadVesselWaveOBSound3", r.load_wave);
  Bind(module, "PlayVesselWaveOBSound3", r.play_wave);
  Bind(module, "PlayVesselExclusiveWaveOBSound3", r.play_exclusive);
  Bind(module, "StopVesselWave3", r.stop_wave);
  Bind(module, "IsPlayingVesselWave3", r.is_playing);
  Bind(module, "IsPlayingRadioVesselWave", r.is_playing_radio);
  Bind(module, "SoundOption3", r.sound_option);
  Bind(module, "SetFrequency", r.set_frequency);
  Bind(module, "GetVesselSoundID3", r.get_id);
  Bind(module, "ReplaceStockOBSound3", r.replace_stock);
  Bind(module, "GetVersionOBSound3", r.get_version);

  ReleaseAddon(module);

  // get_version is left out because the add-on may lack it; get_id is tested separately to get its
  // own message.
  const bool required_found = r.load_wave && r.play_wave && r.play_exclusive && r.stop_wave &&
                              r.is_playing && r.is_playing_radio && r.sound_option &&
                              r.set_frequency && r.replace_stock;
  if (!required_found || r.get_id == nullptr) {
    // An incomplete add-on stays unbound, so every forwarder returns 0.
    g_routines = Routines();
    // If get_id and another required routine are both missing, the message about missing routines
    // is the one logged.
    WriteLog(required_found ? kMsgNoGetId : kMsgRoutinesMissing);
    return -1;
  }
  g_routines = r;
  return g_routines.get_id(hVessel);
}

int LoadVesselWaveOBSound3(int id, int slot, char *file, int playmode) noexcept {
  if (g_routines.load_wave == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.load_wave(id, slot, file, playmode);
}

int PlayVesselWaveOBSound3(int id, int slot, int loop, int volume, int frequency) noexcept {
  if (g_routines.play_wave == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.play_wave(id, slot, loop, volume, frequency);
}

int PlayVesselExclusiveWaveOBSound3(int id, int slot, int loop, int volume, int frequency) noexcept {
  if (g_routines.play_exclusive == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.play_exclusive(id, slot, loop, volume, frequency);
}

int StopVesselWave3(int id, int slot) noexcept {
  if (g_routines.stop_wave == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.stop_wave(id, slot);
}

int IsPlayingVesselWave3(int id, int slot) noexcept {
  if (g_routines.is_playing == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.is_playing(id, slot);
}

int IsPlayingRadioVesselWave(int id) noexcept {
  if (g_routines.is_playing_radio == nullptr || !ValidId(id)) return 0;
  return g_routines.is_playing_radio(id);
}

// Only id and option are checked here; onoff reaches the add-on as given.
int SoundOption3(int id, int option, int onoff) noexcept {
  if (g_routines.sound_option == nullptr || !ValidId(id) || !ValidOption(option)) return 0;
  return g_routines.sound_option(id, option, onoff);
}

int SetFrequency(int id, int slot, int frequency) noexcept {
  if (g_routines.set_frequency == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  return g_routines.set_frequency(id, slot, frequency);
}

// stocksound is passed on unchecked, since the slot range does not apply to it.
int ReplaceStockOBSound3(int id, int stocksound, char *file) noexcept {
  if (g_routines.replace_stock == nullptr || !ValidId(id)) return 0;
  return g_routines.replace_stock(id, stocksound, file);
}

int GetVersionOBSound3() noexcept {
  // Can be null even after a successful connection, so 0 does not prove that the add-on is absent.
  if (g_routines.get_version == nullptr) return 0;
  return g_routines.get_version();
}
