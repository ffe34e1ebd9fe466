// The host's navigation-mode autopilots:
// - kill rotation cancels the angular velocity with the attitude groups, then switches itself off;
// - level horizon drives pitch and bank to zero, attitude commands capped at 0.8;
// - hold altitude drives the hover group towards a vertical speed of -0.1 x (altitude error),
//   clamped to +-20 m/s, moving the hover level by at most the step length per step.
#pragma once

#include "sim/world/pilot_controls.h"

namespace sim {

const double kKillrotDone = 1e-5;         // kill rotation switches off below this rate [rad/s]
const double kLevelCommandCap = 0.8;      // level horizon's largest attitude command
const double kLevelStiffness = 4.0;       // level horizon: angular acceleration per radian [1/s^2]
const double kLevelDamping = 4.0;         // level horizon: angular acceleration per rad/s [1/s]
const double kHoldAltGain = 0.1;          // commanded vertical speed per metre of error [1/s]
const double kHoldAltMaxRate = 20.0;      // largest commanded vertical speed [m/s]
const double kHoldAltSpeedGain = 1.0;     // vertical acceleration per m/s of speed error [1/s]
const double kHoldAltIntegralGain = 0.1;  // vertical acceleration per metre of integrated error [1/s^2]
const double kHoldAltIntegralCap = 50.0;  // bound on the integrated speed error [m]

// Runs the engaged modes for a frame of `dt` seconds: returns their attitude commands (to add to
// the pilot's) and sets the hover level itself while hold altitude is on.
AxisCommand run_autopilots(Vessel &v, double dt);

}  // namespace sim
