// Rigid-body motion of one vessel over one sub-step: translation in the global frame, rotation
// with the angular velocity in the vessel frame.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kMinInertia = 1e-9;   // keeps a zero moment of inertia from dividing by zero [kg m^2]

// Principal moments of inertia [kg m^2]: the moments per unit mass times the mass. Inline: the
// autopilots, the damping and the integration each ask it every step.
inline Vec3 inertia(const Vessel &v, double mass) { return (v.pmi * mass).cwiseMax(kMinInertia); }

// Advances the vessel by `dt` under the loads, gravity and the turning frame's apparent forces.
// Translation: the drag is applied implicitly as the exact solution of quadratic drag over the
// step (it can bring the airspeed to zero, never reverse it), then velocity Verlet for gravity,
// the centrifugal term and the other forces, which keeps the energy of a ballistic flight; the
// Coriolis term is taken at the step's starting velocity.
// Rotation: Euler's equations with the angular momentum against the stars carried through the
// turn (held still among the stars while the frame turns with the planet), then the orientation
// turned by the new angular velocity relative to the frame.
void advance(Vessel &v, const Loads &loads, double mass, double dt);

}  // namespace sim
