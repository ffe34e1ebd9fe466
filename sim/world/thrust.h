// Thrusters: force and torque of every thruster at its level, and the propellant they burn.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

// Adds each thruster's thrust (level x maximum thrust along its direction, at its position) and
// draws its propellant for a step of `dt` seconds at thrust / (specific impulse x efficiency).
// A thruster without a resource, or whose resource is empty, gives nothing; one whose resource
// runs dry within the step gives the part of the step's impulse the remaining propellant allows.
void add_thrust(Vessel &v, double dt, Loads &loads);

// Force and torque of a thruster group at full level, vessel frame, counting only thrusters that
// have propellant.
void group_capacity(const ThrusterGroup &g, Vec3 &force, Vec3 &torque);

}  // namespace sim
