// What `check` can tell about a flight plan without flying it: lines that can never fire. Each
// line waits for the ones before it, so the first such line stops the plan there; the warning
// names it and how many lines it holds back.
#pragma once

#include <string>
#include <vector>

#include "sim/scenario/scenario.h"

namespace sim {
namespace scenario {

// "file:line: ..." warnings: lines after END; a line whose time lies beyond `max_time` (how long
// a plan may fly) or before the earliest time it can be reached; an airspeed below 0.
std::vector<std::string> plan_warnings(const Scenario &s, double max_time);

}  // namespace scenario
}  // namespace sim
