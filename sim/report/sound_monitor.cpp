/*
 * Loads a sound library at run time and finds its control routines by name. The constructor either
 * hooks up all six or records why not and leaves the handle null. After that the clock goes in and
 * slot states come out by direct call, while events and log lines come back through static
 * trampolines to the active monitor's handlers.
 */
#include "sim/report/sound_monitor.h"

#include <dlfcn.h>

namespace sim {
namespace report {
namespace {

// The add-on's callbacks carry no context; one monitor is active at a time.
SoundMonitor *active = nullptr;

template <typename F>
F symbol(void *handle, const char *name) {
  return reinterpret_cast<F>(dlsym(handle, name));
}

}  // namespace

SoundMonitor::SoundMonitor(const std::string &library, const std::string &data_dir) {
  handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle_) {
    // dlerror gives null when it has nothing to report, and a std::string can't be built from
    // null.
    const char *e = dlerror();
    load_error_ = e ? e : ("cannot load " + library);
    return;
  }
  auto set_dir = symbol<void (*)(const char *)>(handle_, "OBSoundHost_SetDataDir");
  auto reset = symbol<void (*)()>(handle_, "OBSoundHost_Reset");
  set_time_ = symbol<void (*)(double)>(handle_, "OBSoundHost_SetTime");
  get_slot_ = symbol<int (*)(int, int, OBSoundSlotState *)>(handle_, "OBSoundHost_GetSlot");
  set_event_cb_ = symbol<void (*)(void (*)(int, int, const char *))>(handle_, "OBSoundHost_SetEventCallback");
  set_log_cb_ = symbol<void (*)(void (*)(const char *))>(handle_, "OBSoundHost_SetLogCallback");
  if (!set_dir || !reset || !set_time_ || !get_slot_ || !set_event_cb_ || !set_log_cb_) {
    load_error_ = library + " lacks the host control routines";
    dlclose(handle_);
    handle_ = nullptr;
    return;
  }
  // Set before the callbacks are registered, so an event raised at once already finds its monitor.
  active = this;
  reset();
  set_dir(data_dir.c_str());
  set_event_cb_(&SoundMonitor::event_trampoline);
  set_log_cb_(&SoundMonitor::log_trampoline);
}

SoundMonitor::~SoundMonitor() {
  if (!handle_) return;
  // The library outlives this object, so it has to let go of the callbacks here.
  set_event_cb_(nullptr);
  set_log_cb_(nullptr);
  if (active == this) active = nullptr;
  // stays loaded: modules still bound to it may be unloaded after this monitor
}

void SoundMonitor::set_time(double real_seconds) {
  if (set_time_) set_time_(real_seconds);
}

bool SoundMonitor::slot(int id, int s, OBSoundSlotState &out) const {
  return get_slot_ && get_slot_(id, s, &out) == 1;
}

void SoundMonitor::event_trampoline(int id, int slot, const char *what) {
  // An unset handler is skipped, since calling an empty std::function throws.
  if (active && active->on_event) active->on_event(id, slot, what ? what : "");
}

void SoundMonitor::log_trampoline(const char *msg) {
  if (active && active->on_log) active->on_log(msg ? msg : "");
}

}  // namespace report
}  // namespace sim
