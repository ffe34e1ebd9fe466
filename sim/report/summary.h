// The figures a run ends with, as JSON and as the short table printed at the end.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {
namespace report {

// What one vessel did while it was in the world.
struct VesselFigures {
  double max_altitude = 0;             // [m]
  double max_airspeed = 0;             // [m/s]
  double propellant_start = 0, propellant_end = 0;  // [kg]
  double propellant_used = 0;          // burned by thrusters [kg]
  double propellant_added = 0;         // refuelled [kg]
  double mass_start = 0, mass_end = 0; // [kg]
};

struct VesselOutcome {
  std::string name, class_name;
  bool from_scenario = true;        // false: created by a module while flying (a released store)
  bool exists_at_end = true;
  bool landed = false;
  double created_at = 0;            // [s]
  VesselFigures figures;
};

struct Summary {
  std::string version;                 // of the program
  std::string scenario, file, out_dir;
  std::string outcome = "completed";   // completed, until, failed
  std::string message;                 // why it failed, if it did
  double wall_seconds = 0;             // how long the run took [s]
  double sim_seconds = 0;              // simulated time flown [s]
  double real_seconds = 0;             // the run's real-time clock (simulated / time acceleration) [s]
  long frames = 0;
  double peak_memory_mb = 0;           // the program's peak resident memory, report included [MB]
  std::string focus;                   // the vessel the plan and the telemetry follow
  int stores_released = 0;             // vessels created by modules
  int plan_actions = 0, plan_fired = 0;
  int keys_consumed = 0, keys_ignored = 0;
  int warnings = 0;
  std::vector<VesselOutcome> vessels;
  std::vector<std::string> outputs;    // file names inside out_dir

  double realtime_factor() const { return wall_seconds > 0 ? sim_seconds / wall_seconds : 0.0; }
  // The focus vessel's outcome, null if it was never recorded.
  const VesselOutcome *focus_outcome() const;
  // Keys in a fixed order, the same in every run.
  nlohmann::ordered_json to_json() const;
  std::string table() const;
};

}  // namespace report
}  // namespace sim
