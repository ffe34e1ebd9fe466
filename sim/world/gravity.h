// Gravity of the one spherical planet, a point mass at the origin of the global frame, and the
// apparent forces of that frame: it turns with the planet, so positions and velocities in it are
// relative to the surface and to the air, which turns along.
#pragma once

#include <cmath>

#include "sim/world/math.h"

namespace sim {

// Gravitational acceleration at a global position [m/s^2].
inline Vec3 gravity_at(double mu, const Vec3 &pos) {
  const double r2 = pos.squaredNorm();
  return pos * (-mu / (r2 * std::sqrt(r2)));
}

// The planet's angular velocity in the global frame for a rotation period [s]; none for a period
// of 0. The surface moves east (towards +z at longitude 0), so the vector points along -y: the
// frame's cross products are plain component formulas.
inline Vec3 planet_spin(double period) {
  return period > 0.0 ? Vec3(0.0, -2.0 * M_PI / period, 0.0) : Vec3::Zero();
}

// Centrifugal acceleration at a global position in the turning frame [m/s^2].
inline Vec3 centrifugal_at(const Vec3 &spin, const Vec3 &pos) { return -spin.cross(spin.cross(pos)); }

// Coriolis acceleration of a body moving at `vel` through the turning frame [m/s^2].
inline Vec3 coriolis(const Vec3 &spin, const Vec3 &vel) { return -2.0 * spin.cross(vel); }

}  // namespace sim
