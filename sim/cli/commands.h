// The commands behind the command line: run and check a scenario given by file or name, with
// the command line's overrides applied and its warnings made fatal under --strict.
#pragma once

#include <ostream>

#include "sim/cli/options.h"

namespace sim {
namespace cli {

extern const char *const kDefaultScenario;

// Both return the program's exit code.
int run_command(const CommandLine &cl, std::ostream &out, std::ostream &err);
int check_command(const CommandLine &cl, std::ostream &out, std::ostream &err);

}  // namespace cli
}  // namespace sim
