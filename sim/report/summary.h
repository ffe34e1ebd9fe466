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

// A contact with the ground at a descent faster than an ordinary touchdown.
struct Impact {
  double t = 0;                     // [s]
  double vspeed = 0;                // vertical speed just before contact, + up [m/s]
};

// The vessel held at its flight envelope's limit (the module's drag wall) from `t` on.
struct EnvelopeLimit {
  double t = 0;                     // [s]
  double airspeed = 0, altitude = 0;   // as it entered [m/s], [m]
};

// Descent at contact faster than this wrecks a helicopter's undercarriage and more: a crash,
// not merely a hard impact [m/s].
const double kCrashSpeed = 10.0;
// Impacts and envelope limits the summary lists one by one; the counts cover all.
const size_t kListedImpacts = 50;

struct VesselOutcome {
  std::string name, class_name;
  bool from_scenario = true;        // false: created by a module while flying (a released store)
  bool exists_at_end = true;
  bool landed = false;
  bool contact_at_end = false;      // a touchdown point on the ground as the run ended
  double created_at = 0;            // [s]
  VesselFigures figures;
  std::vector<Impact> impacts;              // the first kListedImpacts
  std::vector<EnvelopeLimit> envelope_limits;   // the first kListedImpacts
  int impacts_total = 0, envelope_limits_total = 0;

  // The hardest impact, null without one.
  const Impact *hardest_impact() const;
  bool crashed() const;
};

struct Summary {
  std::string version;                 // of the program
  std::string scenario, file, out_dir;
  std::string outcome = "completed";   // completed, until, failed
  std::string message;                 // why it failed, if it did
  double wall_seconds = 0;             // how long the run took on this machine's clock [s]
  double sim_seconds = 0;              // simulated time flown [s]
  // the flight's real-time clock: each step's simulated time divided by the time acceleration
  // then, which is how long the flight lasts paced by --realtime [s]
  double real_seconds = 0;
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
  // How the focus vessel's flight went, beyond how the run stopped: "crashed", "hard impact",
  // "landed", "flying", "on the ground" or "gone" ("" without a focus vessel).
  std::string flight_result() const;
  // What a reader should not miss: the focus vessel's hard impacts.
  std::vector<std::string> flight_warnings() const;
  // Keys in a fixed order, the same in every run.
  nlohmann::ordered_json to_json() const;
  std::string table() const;
};

}  // namespace report
}  // namespace sim
