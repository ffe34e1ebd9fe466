#include "sim/world/sound_host.h"

#include <dlfcn.h>

#include <stdexcept>

#include "sim/world/world.h"

namespace sim {
namespace {

template <typename Fn>
void bind(void *lib, const std::string &path, const char *name, Fn &fn) {
  fn = reinterpret_cast<Fn>(dlsym(lib, name));
  if (!fn) {
    dlclose(lib);
    throw std::runtime_error(path + ": not the sound add-on (no " + name + ")");
  }
}

// The add-on's own problems (a sound file it cannot read or refuses) go to the host's log.
void to_world_log(const char *msg) {
  if (World *w = World::current()) w->write_log(std::string("sound: ") + (msg ? msg : ""));
}

}  // namespace

SoundHost::SoundHost(World &world, const std::string &addon_path, const std::string &data_dir) : world_(world) {
  dlerror();
  // Global, as the simulator has its plug-ins: modules then find it by its name.
  lib_ = dlopen(addon_path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!lib_) {
    const char *why = dlerror();
    throw std::runtime_error(addon_path + ": cannot load the sound add-on: " + (why ? why : "unknown error"));
  }
  bind(lib_, addon_path, "OBSoundHost_SetDataDir", set_data_dir_);
  bind(lib_, addon_path, "OBSoundHost_SetTime", set_time_);
  bind(lib_, addon_path, "OBSoundHost_SetLogCallback", set_log_);
  bind(lib_, addon_path, "OBSoundHost_SetEventCallback", set_events_);
  bind(lib_, addon_path, "OBSoundHost_GetSlot", get_slot_);
  bind(lib_, addon_path, "OBSoundHost_GetPlay", get_play_);
  bind(lib_, addon_path, "OBSoundHost_GetOption", get_option_);
  bind(lib_, addon_path, "OBSoundHost_Reset", reset_);
  // The add-on is process-wide and outlives worlds: start each world with none of an earlier
  // world's ids, slots or clock.
  reset_();
  set_data_dir_(data_dir.c_str());
  set_time_(world.real_time);
  set_log_(to_world_log);
  auto set_time = set_time_;
  world.on_clock = [set_time](double real_time) { set_time(real_time); };
}

SoundHost::~SoundHost() {
  world_.on_clock = nullptr;
  set_events_(nullptr);
  set_log_(nullptr);
  dlclose(lib_);
}

bool SoundHost::slot(int id, int slot, OBSoundSlotState *out) const { return get_slot_(id, slot, out) != 0; }

OBSoundSlotState SoundHost::slot(int id, int slot) const {
  OBSoundSlotState s{};
  if (!get_slot_(id, slot, &s)) s = OBSoundSlotState{};
  return s;
}

bool SoundHost::play(int id, int slot, OBSoundPlayState *out) const { return get_play_(id, slot, out) != 0; }

int SoundHost::option(int id, int option) const { return get_option_(id, option); }

void SoundHost::set_event_callback(void (*cb)(int, int, const char *)) const { set_events_(cb); }

}  // namespace sim
