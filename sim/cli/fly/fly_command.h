// The fly command on tavrin-sim's command line.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "sim/cli/fly/fly.h"

namespace sim {
namespace fly {

struct FlyCommand {
  CLI::App *app = nullptr;
  CLI::Option *out = nullptr;
  std::string file;
  FlyOptions options;
};

// Adds "fly [FILE] [--out DIR] [--record FILE] [--frame-rate HZ]" to the program's commands.
void add_fly_command(CLI::App &program, FlyCommand &c);

// Flies the scenario named on the command line, `default_scenario` without one; returns the
// exit code.
int run_fly_command(const FlyCommand &c, const std::string &default_scenario);

}  // namespace fly
}  // namespace sim
