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

// The planet's spin in a vessel's frame [rad/s]: the spin lies along the global y axis
// (planet_spin), so only the rotation's second row is needed.
inline Vec3 spin_in_vessel_frame(const Mat3 &rot, const Vec3 &spin) { return rot.row(1).transpose() * spin.y(); }

// A vessel's angular velocity against the stars in its own frame [rad/s], from its rotation
// matrix, its angular velocity relative to the turning frame and the planet's spin.
inline Vec3 inertial_rate(const Mat3 &rot, const Vec3 &omega, const Vec3 &spin) {
  return omega + spin_in_vessel_frame(rot, spin);
}

// A vector fixed among the stars (a free body's angular momentum), as the turning frame sees it
// `dt` later: turned back about the global y axis by the planet's turn over that time.
inline Vec3 held_against_turn(const Vec3 &spin, double dt, const Vec3 &vec) {
  const double a = -spin.y() * dt;
  if (a == 0.0) return vec;
  // A sub-step turns the planet by a millionth of a radian: the series is exact to the last bit
  // below 1e-4 rad and spares the trigonometry.
  const bool small = std::fabs(a) < 1e-4;
  const double s = small ? a - a * a * a / 6.0 : std::sin(a);
  const double c = small ? 1.0 - 0.5 * a * a : std::cos(a);
  return Vec3(vec.x() * c + vec.z() * s, vec.y(), vec.z() * c - vec.x() * s);
}

}  // namespace sim
