// The flight model: the one place that orders the work of a frame. For each vessel: the pilot's
// controls and the autopilots set the thruster levels once per frame; a landed vessel stays
// frozen unless a thruster runs; otherwise thrust and aerodynamic loads are computed once from the
// step's starting state and held over it, while the physics runs in equal sub-steps, each one
// adding the ground loads and advancing the rigid body; last, the landed check samples whether
// the vessel has come to rest.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

class World;

const double kMaxSubstep = 1.0 / 50.0;   // longest physics sub-step away from the ground [s]
const int kContactSubsteps = 10;         // most sub-steps of a step that starts in ground contact
const double kContactResolution = 4.0;   // sub-steps in contact per the contact's stable step
const double kContactTravel = 0.01;      // farthest a touchdown point moves in a contact sub-step [m]
const double kMaxTurn = 0.05;            // turn of a vessel within one sub-step before it is split [rad]
const double kMaxSplit = 1000.0;         // most parts a sub-step is split into

// The World's default integrate hook: one frame of `dt` simulated seconds for every vessel.
void fly(World &w, double dt);

// One frame for one vessel.
void fly_vessel(Vessel &v, double dt);

// Sub-steps of a frame of `dt` seconds away from the ground.
int substeps_for(double dt);

}  // namespace sim
