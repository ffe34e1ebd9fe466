// Aerodynamic loads of one step. A vessel with at least one airfoil flies on its airfoils and
// control surfaces alone; one without (a released store) flies on the drag over its cross
// sections, the pitch and yaw moment scales and its rotational drag. Either kind gets a
// rotational damping torque.
#pragma once

#include "sim/world/atmosphere.h"
#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kAirViscosity = 1.7894e-5;   // dynamic viscosity of air for Reynolds numbers [Pa s]
const double kDampingSpeed = 30.0;        // added to the airspeed in an airfoil vessel's damping [m/s]

// Flow seen by the vessel at the start of a step.
struct Airflow {
  Vec3 v = Vec3::Zero();     // velocity relative to the air, vessel frame [m/s]
  double speed = 0.0;        // [m/s]
  double q = 0.0;            // dynamic pressure [Pa]
  double mach = 0.0;
  double density = 0.0;      // [kg/m^3]
  double aoa = 0.0;          // angle of attack atan2(-v_y, v_z) [rad]
};

// The flow from the vessel's kept answers: the module and the telemetry ask the same of the
// same motion in the frame.
Airflow airflow(const Vessel &v, const AirState &air);

// Control-surface deflection from the pilot's inputs, -1..1.
double control_deflection(const Vessel &v, const ControlSurface &cs);

// Adds the aerodynamic loads of a step of `dt` seconds, from the flow at its start, for a vessel
// of `mass`. Drag goes into loads.drag (applied against the airflow by the integrator); lift,
// moments and the rotational damping go into force and torque.
void add_aerodynamics(const Vessel &v, const Airflow &flow, double mass, double dt, Loads &loads);

}  // namespace sim
