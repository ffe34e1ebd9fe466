// Flight-plan actions written back as plan lines, and a recorded session written as a scenario
// whose flight plan is the session's actions.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/scenario/scenario.h"

namespace sim {
namespace fly {

// The shortest decimal that reads back as exactly `x`.
std::string exact_number(double x);

// "AT <t> <action>" for an AT action; reading the line gives back the same action.
std::string plan_text(const scenario::Action &a);

// The scenario text with its flight-plan block, if any, left out.
std::string without_flight_plan(const std::string &scenario_text);

// Writes the scenario without its own plan, then a flight-plan block of `lines` flown at
// `frame_rate` steps per second, the rate a replay must use to fly the same frames.
void write_recording(std::ostream &out, const std::string &scenario_text, const std::vector<std::string> &lines,
                     double frame_rate);

}  // namespace fly
}  // namespace sim
