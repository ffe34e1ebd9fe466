// Puts a scenario's ships into a world: classes checked, vessels created, placed and fuelled,
// focus and camera set.
#pragma once

#include <string>
#include <vector>

#include "sim/scenario/scenario.h"
#include "sim/world/world.h"

namespace sim {
namespace scenario {

// The classes whose files lie under `config_dir`, as a scenario names them ("Ombrel\\Stryvel"),
// sorted.
std::vector<std::string> class_names(const std::string &config_dir);

// Reads every ship's class file; a class that is unknown or whose file is bad is a ScenarioError
// at the ship's line. Loads no module.
void check_classes(World &w, const Scenario &s);

// Creates the ships in order. Faults of the input are ScenarioErrors; a module that fails to load
// or create its vessel throws what the world throws.
void populate(World &w, const Scenario &s);

}  // namespace scenario
}  // namespace sim
