// A ship's initial state, as placed from its status lines, checked before anything flies: a
// position inside the planet, deep under its surface, far beyond any flight, or a speed or
// rotation no vessel reaches would fly nonsense (inf, NaN, a vessel thrown out of the ground).
#pragma once

#include "sim/scenario/scenario.h"
#include "sim/world/vessel.h"

namespace sim {
namespace scenario {

const double kMaxDistance = 1e9;       // from the planet's centre [m]
const double kMaxSpeed = 1e6;          // [m/s]
const double kMaxTurnRate = 1e6;       // [deg/s]

// Throws ScenarioError at the status line that gave the bad value (the ship's line otherwise).
void check_initial_state(const Vessel &v, const Ship &ship, const std::string &file);

}  // namespace scenario
}  // namespace sim
