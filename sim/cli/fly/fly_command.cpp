/*
 * Declares the fly command to CLI11 and, once the command line is parsed, hands the result to
 * fly_scenario. add_fly_command ties the options to the fields of a FlyCommand, so it has to run
 * before parsing, and run_fly_command after it. A scenario that cannot be read ends in one line on
 * standard error and the bad-input exit code.
 */
#include "sim/cli/fly/fly_command.h"

#include <iostream>

#include "sim/cli/catalogue.h"
#include "sim/modules/input_file.h"
#include "sim/report/output_file.h"

namespace sim {
namespace fly {

// CLI11 keeps references to the fields of c and writes the parsed values into them, so c must stay
// in place until parsing is done.
void add_fly_command(CLI::App &program, FlyCommand &c) {
  c.app = program.add_subcommand("fly", "Fly a scenario's ships yourself in the terminal, without its flight plan");
  c.app->add_option("FILE", c.file, "scenario file, or a name from 'tavrin-sim list' (default: the default scenario)");
  c.out = c.app->add_option("--out", c.options.out_dir, "folder for the outputs (default: out/<scenario name>)");
  c.app->add_option("--record", c.options.record_file,
                    "write the session as a scenario whose flight plan replays it with 'tavrin-sim run'");
  c.app->add_option("--frame-rate", c.options.frame_rate, "steps per real second [Hz]")
      ->capture_default_str()
      ->check(CLI::Range(0.001, 10000.0));
  // Left out, time_accel stays at -1, which starting_time_accel takes as the plan's own setting;
  // the range check keeps a typed value from passing for that.
  c.app->add_option("--timeacc", c.options.time_accel,
                    "time acceleration to start at (default: the one the scenario's flight plan sets at 0 s, else 1)")
      ->check(CLI::Range(0.001, 100000.0));
}

int run_fly_command(const FlyCommand &c, const std::string &default_scenario) {
  FlyOptions o = c.options;
  const std::string path = cli::resolve_scenario(c.file.empty() ? default_scenario : c.file, o.paths.scenario_dir);
  try {
    const scenario::Scenario s = scenario::read_scenario(path);
    // the text again, for the recording: the scenario as written, comments and all
    const std::string text = read_input_file(path);
    // The option tests true only if --out was given; the default folder is named after the
    // scenario, so it has to wait until the file is read.
    if (!*c.out) o.out_dir = report::default_out_dir(s.name);
    return fly_scenario(s, text, o, std::cout, std::cerr);
  } catch (const scenario::ScenarioError &e) {
    std::cerr << "tavrin-sim: " << e.what() << '\n';
    return cli::kExitBadInput;
  } catch (const InputFileError &e) {
    std::cerr << "tavrin-sim: " << path << ": cannot read the scenario: " << e.what() << '\n';
    return cli::kExitBadInput;
  }
}

}  // namespace fly
}  // namespace sim
