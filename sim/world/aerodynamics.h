// Aerodynamic loads: the airfoils' lift, drag and moment from their coefficient functions, the
// control surfaces, drag over the cross sections, and the host's own pitch and bank stability and
// pitch trim terms.
#pragma once

#include "sim/world/atmosphere.h"
#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kAirViscosity = 1.7894e-5;   // dynamic viscosity of air for Reynolds numbers [Pa s]

// Flow seen by the vessel in one sub-step.
struct Airflow {
  Vec3 v = Vec3::Zero();     // velocity relative to the air, vessel frame [m/s]
  double speed = 0.0;        // [m/s]
  double q = 0.0;            // dynamic pressure [Pa]
  double mach = 0.0;
  double density = 0.0;      // [kg/m^3]
};

Airflow airflow(const Vessel &v, const AirState &air);

// Control-surface deflection from the pilot's inputs, -1..1.
double control_deflection(const Vessel &v, const ControlSurface &cs);

// Adds the aerodynamic loads for the flow. `inertia` is the principal moments of inertia [kg m^2]:
// the stability terms are angular accelerations, so they act alike on any mass.
void add_aerodynamics(const Vessel &v, const Airflow &flow, const Vec3 &inertia, Loads &loads);

}  // namespace sim
