// The ready-made scenarios and the known vessel classes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/cli/run.h"

namespace sim {
namespace cli {

// A file that exists is taken as it is; otherwise a name of a ready-made scenario, with or
// without its ".scn". Throws ScenarioError listing the ready-made names when nothing matches.
std::string resolve_scenario(const std::string &file, const std::string &scenario_dir);

struct ScenarioEntry {
  std::string name, path, summary;   // summary: the first line of its description
};
std::vector<ScenarioEntry> ready_made_scenarios(const std::string &scenario_dir);
// Class names (backslash separated) of every class file under config_dir, sorted.
std::vector<std::string> known_classes(const std::string &config_dir);

// What the simulator would not take from the class files under config_dir: every key it does not
// read, and every file it cannot read, one line each naming the class.
std::vector<std::string> class_file_warnings(const std::string &config_dir);

int list_catalogue(const Paths &paths, std::ostream &out);

}  // namespace cli
}  // namespace sim
