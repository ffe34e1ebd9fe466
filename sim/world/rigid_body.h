// Rigid-body motion of one vessel over one sub-step: translation in the global frame, rotation
// with the angular velocity in the vessel frame.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kSeaLevelDensity = 1.225;   // density at which the rotational drag is as set [kg/m^3]

// Principal moments of inertia [kg m^2]: the moments per unit mass times the mass.
Vec3 inertia(const Vessel &v, double mass);

// Advances the vessel by `dt` under the loads and gravity.
// Translation: the drag is applied implicitly as the exact solution of quadratic drag over the
// step (it can bring the airspeed to zero, never reverse it), then velocity Verlet for gravity
// and the other forces, which keeps the energy of a ballistic flight.
// Rotation: Euler's equations, rotational drag applied implicitly (angular deceleration
// rot_drag x omega, scaled by density / sea-level density, so none in vacuum), then the
// orientation turned by the new angular velocity.
void advance(Vessel &v, const Loads &loads, double mass, double density, double dt);

}  // namespace sim
