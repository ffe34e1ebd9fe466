// Ground contact through the three touchdown points: a spring-damper along the local vertical at
// every point below the surface, with friction that lets the wheels roll forward and holds them
// sideways.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kGroundStiffnessPerKg = 20.0;   // spring stiffness per kg of empty mass [N/m/kg]
const double kGroundDampingRatio = 0.1;      // damping per unit stiffness [s]
const double kLateralFriction = 0.5;         // friction coefficient across the wheels
const double kLongitudinalFriction = 0.1;    // along the wheels: they roll

// Adds the contact loads for a sub-step of `dt` seconds; returns true while a point touches.
bool add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads);

// The springs are soft (a resting vessel sinks a third of the depth below into them), too soft to
// stop a fall. At the depth where they would carry the whole weight on one point the ground is
// hard: a deeper vessel is lifted back to it and loses its downward speed, an inelastic impact.
void enforce_floor(Vessel &v, double mass);

}  // namespace sim
