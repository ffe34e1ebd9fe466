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
const double kFrictionSlipSpeed = 0.1;       // slip speed at which friction reaches full strength [m/s]

// Adds the contact loads for a sub-step of `dt` seconds; returns true while a point touches.
bool add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads);

}  // namespace sim
