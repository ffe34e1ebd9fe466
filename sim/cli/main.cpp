// tavrin-sim: flies scenarios headless with the vessel modules and records what happened.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "sim/campaign/campaign_command.h"
#include "sim/cli/campaign_options.h"
#include "sim/cli/catalogue.h"
#include "sim/cli/commands.h"
#include "sim/cli/fly/fly_command.h"
#include "sim/cli/options.h"
#include "sim/cli/version.h"

namespace {

// What the program printed must have reached standard output (a full disk, /dev/full): a
// summary lost without a word is a failure. Returns the exit code, 1 for a failed write.
int with_output_checked(int code) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int e = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return code;
  std::cerr << "tavrin-sim: cannot write to standard output: " << (e ? std::strerror(e) : "write error") << '\n';
  return code == sim::cli::kExitOk ? sim::cli::kExitFlightFailure : code;
}

int run(int argc, char **argv) {
  using namespace sim::cli;
  CLI::App app{"tavrin-sim: flies a scenario headless with the Tavrin vessel modules and writes telemetry, an "
               "event log, a summary and an HTML report.\nWith no command it flies FILE, or the default scenario, " +
               std::string(kDefaultScenario) + ", taking the run options as 'run' does."};
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", version_text());
  app.failure_message(one_line_failure);

  CommandLine cl;
  cl.run.progress = isatty(STDOUT_FILENO) != 0;
  add_run_options(app, cl, false);
  CLI::App *run_cmd = app.add_subcommand("run", "Fly a scenario (a file, or the name of a ready-made one)");
  add_run_options(*run_cmd, cl, true);

  CLI::App *check_cmd = app.add_subcommand("check", "Validate a scenario without flying it");
  check_cmd->add_option("FILE", cl.file, "scenario file, or a name from 'tavrin-sim list'")->required();
  check_cmd->add_flag("--strict", cl.strict, "treat every warning as an error (exit 2)");

  sim::fly::FlyCommand fly_cmd;
  sim::fly::add_fly_command(app, fly_cmd);

  sim::campaign::CampaignOptions campaign;
  CLI::App *campaign_cmd = add_campaign_command(app, campaign);

  CLI::App *list_cmd = app.add_subcommand("list", "Show the ready-made scenarios and the known vessel classes");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success &e) {   // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
    return kExitBadInput;
  }

  if (*check_cmd) return check_command(cl, std::cout, std::cerr);
  if (*fly_cmd.app) return sim::fly::run_fly_command(fly_cmd, kDefaultScenario);
  if (*campaign_cmd) {
    campaign.scenario_dir = cl.run.paths.scenario_dir;
    campaign.progress = isatty(STDOUT_FILENO) != 0;
    return sim::campaign::campaign_command(campaign, std::cout, std::cerr);
  }
  if (*list_cmd) return list_catalogue(cl.run.paths, std::cout);
  return run_command(cl, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char **argv) {
  // a file grown past the process's size limit (ulimit -f) is a failed write, told as such,
  // not a death by SIGXFSZ that leaves no word
  std::signal(SIGXFSZ, SIG_IGN);
  return with_output_checked(run(argc, argv));
}
