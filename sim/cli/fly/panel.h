// What the pilot sees: a snapshot of the flown vessel taken from the world, and the screen's
// lines made from it, 80 columns by 24 rows.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/world/world.h"

namespace sim {
namespace fly {

const int kScreenRows = 24;
const int kScreenColumns = 80;
const int kEventRows = 7;                 // the last events shown

struct Snapshot {
  std::string vessel, class_name;
  double simt = 0, time_accel = 1;
  bool paused = false;
  double altitude = 0, vspeed = 0, airspeed = 0;    // [m], [m/s]
  double heading = 0, pitch = 0, bank = 0;          // [deg]
  bool contact = false, landed = false;
  bool engine_on = false;
  double at_speed_indicator = 0;                    // the module's rotor-at-speed light, 0..1
  double hover_level = 0, thrust_limit = 0;         // 0..1, [N]
  std::vector<std::pair<double, double>> propellant;   // mass, maximum [kg] of each resource
  int stores_carried = 0, stores_released = 0;
  bool navmode[3] = {false, false, false};          // kill rotation, level horizon, hold altitude
  bool cockpit = false;
  double input[3] = {0, 0, 0};                      // pitch, yaw, bank inputs held
  double spool = -1;                                // rotor spool 0..1, -1 unknown
  double spool_seconds = -1;                        // until the rotor is at speed [s real], -1 unknown
  std::string notice;                               // a key that changed nothing, and why
  double impact_vspeed = 0, impact_at = -1;         // a recent hard contact [m/s], [s]; -1 none
  std::vector<std::string> events;                  // oldest first
  std::string status;                               // bottom line: recording, outputs
};

// The vessel's state as the host sees it. `store_classes` are the vessel classes whose meshes
// stand for stores still carried; `engine_sound` is whether the engine loop plays.
Snapshot take_snapshot(const World &w, const Vessel &v, const std::set<std::string> &store_classes, bool engine_sound);

// One event of the run's log as a short line, naming its vessel when that is not `focus`; empty
// for events the pilot need not see.
std::string event_line(const nlohmann::json &event, const std::string &focus);

// The last `rows` lines worth showing from the event log, oldest first.
template <typename Json>
std::vector<std::string> last_events(const std::vector<Json> &log, size_t rows, const std::string &focus) {
  std::vector<std::string> out;
  for (auto it = log.rbegin(); it != log.rend() && out.size() < rows; ++it) {
    std::string line = event_line(*it, focus);
    if (!line.empty()) out.insert(out.begin(), std::move(line));
  }
  return out;
}

// Sliding on the ground faster than this is worth a warning [m/s].
const double kSlidingSpeed = 2.0;

// Warnings and notices for the lines above the events: sliding or a hard contact, a key that
// changed nothing.
std::vector<std::string> alert_lines(const Snapshot &s);

// The screen: kScreenRows lines, none longer than kScreenColumns - 1.
std::vector<std::string> panel_lines(const Snapshot &s);

}  // namespace fly
}  // namespace sim
