// The sound add-on, loaded into the host's process for one world.
//
// Vessel modules never load the add-on: they bind the copy the host has loaded, by its name.
// This loads it by full path, points it at the data folder where the vessels' sound files lie,
// starts it afresh, keeps its clock on the world's real-time clock from frame to frame, and
// writes the add-on's complaints (unreadable or refused sound files) into the world's log.
#pragma once

#include <string>

#include "sim/sound/sound_addon.h"

namespace sim {

class World;

class SoundHost {
 public:
  // Throws std::runtime_error when the library cannot be loaded or lacks its host control.
  SoundHost(World &world, const std::string &addon_path, const std::string &data_dir);
  // Stops driving the clock and releases the host's hold on the library. Destroy it before the
  // world it was made for.
  ~SoundHost();
  SoundHost(const SoundHost &) = delete;
  SoundHost &operator=(const SoundHost &) = delete;

  // The slot as the add-on holds it; false for an invalid id or slot.
  bool slot(int id, int slot, OBSoundSlotState *out) const;
  OBSoundSlotState slot(int id, int slot) const;   // zeroed when invalid
  // Only whether it plays, its volume and frequency; false for an invalid id or slot.
  bool play(int id, int slot, OBSoundPlayState *out) const;
  int option(int id, int option) const;            // -1 when never set
  void set_event_callback(void (*cb)(int id, int slot, const char *what)) const;

 private:
  World &world_;
  void *lib_ = nullptr;
  void (*set_data_dir_)(const char *) = nullptr;
  void (*set_time_)(double) = nullptr;
  void (*set_log_)(void (*)(const char *)) = nullptr;
  void (*set_events_)(void (*)(int, int, const char *)) = nullptr;
  int (*get_slot_)(int, int, OBSoundSlotState *) = nullptr;
  int (*get_play_)(int, int, OBSoundPlayState *) = nullptr;
  int (*get_option_)(int, int) = nullptr;
  void (*reset_)() = nullptr;
};

}  // namespace sim
