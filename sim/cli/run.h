// Flying a scenario headless and writing what happened into the run's folder.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/report/summary.h"
#include "sim/scenario/scenario.h"

namespace sim {
namespace cli {

// Exit codes of the program.
const int kExitOk = 0;
const int kExitFlightFailure = 1;
const int kExitBadInput = 2;

struct Paths {
  std::string config_dir, module_dir, mesh_dir;
  std::string sound_library;   // the sound add-on, loaded like a simulator plug-in
  std::string sound_data_dir;  // where the add-on finds the modules' sound files
  std::string scenario_dir;
};

// The build tree's and source tree's folders, as compiled in.
Paths default_paths();

struct RunOptions {
  std::string out_dir;            // created if missing
  double frame_rate = 60.0;       // steps per second of the world's real-time clock [Hz]
  double until = -1;              // stop at this simulated time [s], at most kMaxUntil; < 0: when the plan ends
  double sample_interval = 0;     // telemetry every this many simulated seconds; 0: every frame
  bool quiet = false;             // no progress line, no summary table
  bool progress = false;          // a progress line (only on a terminal)
  bool realtime = false;          // frames paced to the wall clock
  std::vector<std::string> columns;   // telemetry.csv's columns in order; empty: all
  Paths paths = default_paths();
};

// Flying stops at this simulated time when neither --until nor the plan ends it first [s].
const double kMaxPlanTime = 3600.0;
// A scenario without a flight plan flies this long unless --until says otherwise [s].
const double kNoPlanTime = 60.0;
// The longest --until: beyond it a run is a mistake sooner than a plan [s simulated].
const double kMaxUntil = 1e6;

struct RunResult {
  int exit_code = kExitOk;
  report::Summary summary;
};

RunResult run_scenario(const scenario::Scenario &s, const RunOptions &options, std::ostream &out, std::ostream &err);

// Checks a scenario without flying: syntax (already done by reading it) and every class file.
// Returns the exit code; prints the verdict and the warnings.
int check_scenario(const scenario::Scenario &s, const Paths &paths, std::ostream &out, std::ostream &err);

}  // namespace cli
}  // namespace sim
