// The host's hold on the sound add-on during a run: loads it the way the simulator loads its
// plug-ins (so that modules find it already loaded), pushes the run's clock into it, and
// reports its events and problems.
#pragma once

#include <functional>
#include <string>

#include "sound_addon.h"

namespace sim {
namespace report {

class SoundMonitor {
 public:
  // Loads the add-on from `library` and points it at `data_dir`. A missing add-on is not an
  // error: the modules then fly without sound, as they would in the simulator.
  SoundMonitor(const std::string &library, const std::string &data_dir);
  ~SoundMonitor();
  SoundMonitor(const SoundMonitor &) = delete;
  SoundMonitor &operator=(const SoundMonitor &) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string &load_error() const { return load_error_; }

  std::function<void(int id, int slot, const std::string &what)> on_event;
  std::function<void(const std::string &msg)> on_log;

  void set_time(double real_seconds);
  // Slot state; false when the add-on is absent or the id or slot is invalid.
  bool slot(int id, int slot, OBSoundSlotState &out) const;

 private:
  static void event_trampoline(int id, int slot, const char *what);
  static void log_trampoline(const char *msg);

  void *handle_ = nullptr;
  std::string load_error_;
  void (*set_time_)(double) = nullptr;
  int (*get_slot_)(int, int, OBSoundSlotState *) = nullptr;
  void (*set_event_cb_)(void (*)(int, int, const char *)) = nullptr;
  void (*set_log_cb_)(void (*)(const char *)) = nullptr;
};

}  // namespace report
}  // namespace sim
