#include "sound_board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound_paths.h"
#include "sound_report.h"
#include "sound_wave.h"

namespace obsound {

namespace {

const int kIdCount = 60;      // ids 0..59
const int kSlotFirst = 1;     // slots 1..60
const int kSlotLast = 60;
const int kOptionFirst = 1;   // options 1..17
const int kOptionLast = 17;
const std::size_t kMessageSize = 1536;  // room for a path, a name and a reason

struct Slot {
  OBSoundSlotState state;  // what the host sees; state.playing is the flag before the clock check
  int sample_rate;         // the file's own rate [Hz]
  double ends_at;          // clock at which a one-shot ends [s]
};

struct Vessel {
  Slot slots[kSlotLast + 1];  // index 0 unused
  int options[kOptionLast + 1];
  bool option_set[kOptionLast + 1];
};

Vessel g_vessels[kIdCount];
void *g_handles[kIdCount];
int g_handle_count = 0;
int g_ids_in_use = 0;  // one past the highest id that has loaded a wave: bounds the end-of-wave sweep
double g_now = 0.0;    // sound clock [s]
// No playing one-shot ends before this clock, so the end-of-wave sweep waits for it; whatever
// sets a one-shot's end lowers it [s].
double g_next_end = 0.0;
int g_call_count = 0;
char g_data_dir[1024] = ".";
EventCallback g_event = nullptr;

bool ValidId(int id) { return id >= 0 && id < kIdCount; }
bool ValidSlot(int slot) { return slot >= kSlotFirst && slot <= kSlotLast; }

void Emit(int id, int slot, const char *what) {
  if (g_event != nullptr) g_event(id, slot, what);
}

// The rate the wave plays at: the requested frequency, or the file's own when none is given.
double EffectiveRate(const Slot &s, int frequency) {
  return frequency > 0 ? static_cast<double>(frequency) : static_cast<double>(s.sample_rate);
}

bool Playing(const Slot &s) { return s.state.playing != 0 && (s.state.loop != 0 || g_now < s.ends_at); }

void StopSlot(int id, int slot) {
  Slot &s = g_vessels[id].slots[slot];
  if (s.state.playing == 0) return;
  s.state.playing = 0;
  Emit(id, slot, "stop");
}

void ClearSlot(Slot &s) {
  std::memset(&s.state, 0, sizeof s.state);
  s.sample_rate = 0;
  s.ends_at = 0.0;
}

void ClearVessel(Vessel &v) {
  for (Slot &s : v.slots) ClearSlot(s);
  for (int o = 0; o <= kOptionLast; ++o) {
    v.options[o] = 0;
    v.option_set[o] = false;
  }
}

// Resolves a module's file name and reads the wave's header. Reports a refused name or an
// unreadable file (once each) and leaves path empty when it fails.
bool FindWave(const char *name, char *path, std::size_t path_size, WaveInfo *info) {
  char message[kMessageSize];
  NameResult mapped = NameResult::kTooLong;
  if (std::strlen(name) < sizeof(OBSoundSlotState::file)) mapped = MapSoundName(g_data_dir, name, path, path_size);
  if (mapped != NameResult::kOk) {
    std::snprintf(message, sizeof message, "OrbiterSound: refused sound file name \"%.300s\": %s", name,
                  NameResultText(mapped));
    ReportOnce(name, message);
    return false;
  }
  char why[256];
  if (!ProbeWave(path, info, why, sizeof why)) {
    std::snprintf(message, sizeof message, "OrbiterSound: cannot read sound file \"%s\" (named \"%s\"): %s", path,
                  name, why);
    ReportOnce(path, message);
    path[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace

int LoadWave(int id, int slot, const char *file, int playmode) {
  if (!ValidId(id) || !ValidSlot(slot)) return 0;
  StopSlot(id, slot);
  Slot &s = g_vessels[id].slots[slot];
  ClearSlot(s);
  const char *name = file != nullptr ? file : "";
  WaveInfo info{};
  if (!FindWave(name, s.state.path, sizeof s.state.path, &info)) return 0;
  std::memcpy(s.state.file, name, std::strlen(name) + 1);
  s.state.loaded = 1;
  s.state.playmode = playmode;
  s.state.length_s = info.length_s;
  s.sample_rate = info.sample_rate;
  if (id >= g_ids_in_use) g_ids_in_use = id + 1;
  Emit(id, slot, "load");
  return 1;
}

namespace {

// Steers a running loop: restarting it would be audible.
void SteerLoop(Slot &s, int volume, int frequency) {
  s.state.volume = volume;
  s.state.frequency = frequency;
  s.state.loop = 1;
  ++s.state.update_count;
}

// Every other case of PlayWave: an exclusive play, a one-shot, a loop that is not playing.
__attribute__((noinline)) int StartWave(int id, int slot, int loop, int volume, int frequency, bool exclusive) {
  if (!ValidId(id) || !ValidSlot(slot)) return 0;
  Slot &s = g_vessels[id].slots[slot];
  if (s.state.loaded == 0) return 0;
  if (exclusive) {
    for (int other = kSlotFirst; other <= kSlotLast; ++other) {
      if (other != slot) StopSlot(id, other);
    }
  }
  if (loop != 0 && Playing(s)) {
    SteerLoop(s, volume, frequency);
    return 1;
  }
  s.state.volume = volume;
  s.state.frequency = frequency;
  s.state.loop = loop != 0 ? 1 : 0;
  s.state.playing = 1;
  s.state.started_at = g_now;
  s.ends_at = g_now + s.state.length_s * s.sample_rate / EffectiveRate(s, frequency);
  g_next_end = std::min(g_next_end, s.ends_at);
  ++s.state.play_count;
  Emit(id, slot, "play");
  return 1;
}

}  // namespace

// A vessel's engine loops are steered every step: that case is tested first and alone, so that
// it costs a few tests and stores and no stack frame.
int PlayWave(int id, int slot, int loop, int volume, int frequency, bool exclusive) {
  if (!exclusive && loop != 0 && ValidId(id) && ValidSlot(slot)) {
    Slot &s = g_vessels[id].slots[slot];
    if (s.state.loaded != 0 && Playing(s)) {
      SteerLoop(s, volume, frequency);
      return 1;
    }
  }
  return StartWave(id, slot, loop, volume, frequency, exclusive);
}

int StopWave(int id, int slot) {
  if (!ValidId(id) || !ValidSlot(slot)) return 0;
  StopSlot(id, slot);
  return 1;
}

int IsPlaying(int id, int slot) {
  if (!ValidId(id) || !ValidSlot(slot)) return 0;
  return Playing(g_vessels[id].slots[slot]) ? 1 : 0;
}

int IsPlayingRadio(int) { return 0; }

int SetOption(int id, int option, int value) {
  if (!ValidId(id) || option < kOptionFirst || option > kOptionLast) return 0;
  g_vessels[id].options[option] = value;
  g_vessels[id].option_set[option] = true;
  return 1;
}

int ChangeFrequency(int id, int slot, int frequency) {
  if (!ValidId(id) || !ValidSlot(slot)) return 0;
  Slot &s = g_vessels[id].slots[slot];
  if (s.state.loaded == 0) return 0;
  if (Playing(s) && s.state.loop == 0) {
    // The rest of the wave plays at the new rate.
    const double remaining = s.ends_at - g_now;
    s.ends_at = g_now + remaining * EffectiveRate(s, s.state.frequency) / EffectiveRate(s, frequency);
    g_next_end = std::min(g_next_end, s.ends_at);
  }
  s.state.frequency = frequency;
  return 1;
}

int VesselSoundId(void *vessel) {
  if (vessel == nullptr) return -1;
  for (int i = 0; i < g_handle_count; ++i) {
    if (g_handles[i] == vessel) return i;
  }
  if (g_handle_count == kIdCount) return -1;
  g_handles[g_handle_count] = vessel;
  return g_handle_count++;
}

int ReplaceStock(int id, int, const char *file) {
  if (!ValidId(id)) return 0;
  char path[sizeof(OBSoundSlotState::path)];
  WaveInfo info{};
  return FindWave(file != nullptr ? file : "", path, sizeof path, &info) ? 1 : 0;
}

void CountCall() { ++g_call_count; }

void SetDataDir(const char *dir) {
  const char *d = (dir != nullptr && dir[0] != '\0') ? dir : ".";
  const std::size_t len = std::strlen(d);
  if (len >= sizeof g_data_dir) {
    ReportOnce(d, "OrbiterSound: data folder name too long; keeping the previous one");
    return;
  }
  std::memcpy(g_data_dir, d, len + 1);
}

void SetTime(double real_seconds) {
  if (!std::isfinite(real_seconds) || real_seconds < g_now) return;
  g_now = real_seconds;
  if (g_now < g_next_end) return;
  double next = HUGE_VAL;
  for (int id = 0; id < g_ids_in_use; ++id) {
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
      Slot &s = g_vessels[id].slots[slot];
      if (s.state.playing == 0 || s.state.loop != 0) continue;
      if (g_now >= s.ends_at) {
        s.state.playing = 0;
        Emit(id, slot, "end");
      } else {
        next = std::min(next, s.ends_at);
      }
    }
  }
  g_next_end = next;
}

void SetEventCallback(EventCallback cb) { g_event = cb; }

int GetSlot(int id, int slot, OBSoundSlotState *out) {
  if (out == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  const Slot &s = g_vessels[id].slots[slot];
  *out = s.state;
  out->playing = Playing(s) ? 1 : 0;
  return 1;
}

int GetPlay(int id, int slot, OBSoundPlayState *out) {
  if (out == nullptr || !ValidId(id) || !ValidSlot(slot)) return 0;
  const Slot &s = g_vessels[id].slots[slot];
  out->playing = Playing(s) ? 1 : 0;
  out->volume = s.state.volume;
  out->frequency = s.state.frequency;
  return 1;
}

int GetOption(int id, int option) {
  if (!ValidId(id) || option < kOptionFirst || option > kOptionLast) return -1;
  return g_vessels[id].option_set[option] ? g_vessels[id].options[option] : -1;
}

int CallCount() { return g_call_count; }

void Reset() {
  for (Vessel &v : g_vessels) ClearVessel(v);
  for (void *&h : g_handles) h = nullptr;
  g_handle_count = 0;
  g_ids_in_use = 0;
  g_now = 0.0;
  g_next_end = 0.0;
  g_call_count = 0;
  ForgetReports();
}

}  // namespace obsound
