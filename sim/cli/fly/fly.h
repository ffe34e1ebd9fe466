// tavrin-sim fly: the pilot's seat in the terminal. Flies a scenario's ships without its flight
// plan, in real time, from the keyboard; on quitting writes the outputs of a run and, if asked,
// the pilot's inputs as a scenario whose flight plan replays them.
#pragma once

#include <ostream>
#include <string>

#include "sim/cli/run.h"
#include "sim/scenario/scenario.h"

namespace sim {
namespace fly {

struct FlyOptions {
  std::string out_dir;            // created if missing
  std::string record_file;        // empty: no recording
  double frame_rate = 60.0;       // steps per real second [Hz]
  double time_accel = -1;         // the time acceleration to start at; < 0: the scenario's
  cli::Paths paths = cli::default_paths();
};

// Returns the exit code. `scenario_text` is the scenario file's text, for the recording.
int fly_scenario(const scenario::Scenario &s, const std::string &scenario_text, const FlyOptions &o, std::ostream &out,
                 std::ostream &err);

}  // namespace fly
}  // namespace sim
