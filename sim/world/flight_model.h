// The flight model: the one place that orders the work of a frame. For each vessel: the pilot's
// controls and the autopilots set the thruster levels once per frame; thrust and aerodynamic
// loads are computed once from the frame's starting state and held over it; then the physics
// runs in equal sub-steps no longer than kMaxSubstep, each one adding the ground loads and
// advancing the rigid body, or the frame holds a landed vessel still until its thrust overcomes
// its weight.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

class World;

const double kMaxSubstep = 1.0 / 50.0;   // longest physics sub-step [s]
const double kSettleTime = 5.0;          // time at rest in contact before a vessel is landed [s]
const double kSettleRate = 1e-4;         // speed [m/s] and angular rate [rad/s] counted as rest
const double kMaxTurn = 0.05;            // turn of a vessel within one sub-step before it is split [rad]
const double kMaxSplit = 64.0;           // most parts a sub-step is split into

// The World's default integrate hook: one frame of `dt` simulated seconds for every vessel.
void fly(World &w, double dt);

// One frame for one vessel, in `substeps` equal parts.
void fly_vessel(Vessel &v, double dt, int substeps);

// Sub-steps needed for a frame of `dt` seconds.
int substeps_for(double dt);

}  // namespace sim
