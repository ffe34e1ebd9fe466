// tavrin-sim: flies scenarios headless with the vessel modules and records what happened.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "sim/cli/catalogue.h"
#include "sim/cli/fly/fly_command.h"
#include "sim/cli/run.h"

namespace {

namespace fs = std::filesystem;
using sim::cli::kExitBadInput;

const char *const kDefaultScenario = "armed_sortie";

int run(const std::string &file, sim::cli::RunOptions options, bool out_given) {
  const sim::cli::Paths &paths = options.paths;
  const std::string path = sim::cli::resolve_scenario(file, paths.scenario_dir);
  try {
    const sim::scenario::Scenario s = sim::scenario::read_scenario(path);
    if (!out_given) options.out_dir = (fs::path("out") / s.name).string();
    return sim::cli::run_scenario(s, options, std::cout, std::cerr).exit_code;
  } catch (const sim::scenario::ScenarioError &e) {
    std::cerr << "tavrin-sim: " << e.what() << '\n';
    return kExitBadInput;
  }
}

int check(const std::string &file, const sim::cli::Paths &paths) {
  const std::string path = sim::cli::resolve_scenario(file, paths.scenario_dir);
  try {
    return sim::cli::check_scenario(sim::scenario::read_scenario(path), paths, std::cout, std::cerr);
  } catch (const sim::scenario::ScenarioError &e) {
    std::cerr << "tavrin-sim: " << e.what() << '\n';
    return kExitBadInput;
  }
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{"tavrin-sim: flies a scenario headless with the Tavrin vessel modules and writes telemetry, an "
               "event log, a summary and an HTML report.\nWith no command it flies the default scenario, " +
               std::string(kDefaultScenario) + "."};
  app.require_subcommand(0, 1);

  sim::cli::RunOptions options;
  options.progress = isatty(STDOUT_FILENO) != 0;
  std::string file;
  CLI::App *run_cmd = app.add_subcommand("run", "Fly a scenario (a file, or the name of a ready-made one)");
  run_cmd->add_option("FILE", file, "scenario file, or a name from 'tavrin-sim list'")->required();
  CLI::Option *out_opt =
      run_cmd->add_option("--out", options.out_dir, "folder for the outputs (default: out/<scenario name>)");
  run_cmd->add_option("--frame-rate", options.frame_rate, "frames per real second [Hz]")
      ->capture_default_str()
      ->check(CLI::Range(0.001, 10000.0));
  run_cmd->add_option("--until", options.until, "stop at this simulated time [s]")->check(CLI::NonNegativeNumber);
  run_cmd->add_option("--interval", options.sample_interval, "telemetry interval [s simulated]; 0: every frame")
      ->check(CLI::NonNegativeNumber);
  run_cmd->add_flag("--quiet", options.quiet, "no progress line and no summary table");

  std::string check_file;
  CLI::App *check_cmd = app.add_subcommand("check", "Validate a scenario without flying it");
  check_cmd->add_option("FILE", check_file, "scenario file, or a name from 'tavrin-sim list'")->required();

  sim::fly::FlyCommand fly_cmd;
  sim::fly::add_fly_command(app, fly_cmd);

  CLI::App *list_cmd = app.add_subcommand("list", "Show the ready-made scenarios and the known vessel classes");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
    return kExitBadInput;
  }

  if (*run_cmd) return run(file, options, static_cast<bool>(*out_opt));
  if (*check_cmd) return check(check_file, options.paths);
  if (*fly_cmd.app) return sim::fly::run_fly_command(fly_cmd, kDefaultScenario);
  if (*list_cmd) return sim::cli::list_catalogue(options.paths, std::cout);
  return run(kDefaultScenario, options, false);
}
