// The command line's options: the run options, accepted at the top level (`tavrin-sim --quiet`,
// `tavrin-sim FILE --until 60`) and after `run` alike, and their validators.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "sim/cli/run.h"

namespace sim {
namespace cli {

struct CommandLine {
  RunOptions run;
  std::string file;                  // scenario file or name; empty: the default scenario
  std::vector<std::string> sets;     // --set overrides, as given
  std::string columns;               // --columns as given: names, or @FILE
  bool strict = false;               // every warning is an error
};

// A finite number in (0, max], refusing NaN, infinities and non-positive values with a message
// that states the bounds and the unit.
CLI::Validator positive_number(double max, const std::string &unit);

// Adds FILE (required after `run`, optional at the top level) and the run options to a command.
void add_run_options(CLI::App &app, CommandLine &cl, bool file_required);

// Prints a parse error as one line with a hint, instead of CLI11's two.
std::string one_line_failure(const CLI::App *app, const CLI::Error &e);

}  // namespace cli
}  // namespace sim
