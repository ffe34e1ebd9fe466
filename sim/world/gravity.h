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

// A vessel's angular velocity against the stars in its own frame [rad/s], from its rotation
// matrix, its angular velocity relative to the turning frame and the planet's spin.
inline Vec3 inertial_rate(const Mat3 &rot, const Vec3 &omega, const Vec3 &spin) {
  return omega + rot.transpose() * spin;
}

// A vector fixed among the stars (a free body's angular momentum), as the turning frame sees it
// `dt` later: turned back by the planet's turn over that time.
inline Vec3 held_against_turn(const Vec3 &spin, double dt, const Vec3 &vec) {
  const double rate = spin.norm();
  if (rate == 0.0) return vec;
  const double a = rate * dt;
  // A sub-step turns the planet by a millionth of a radian: the series is exact to the last bit
  // below 1e-4 rad and spares the trigonometry.
  const double s = a < 1e-4 ? a - a * a * a / 6.0 : std::sin(a);
  const double c = a < 1e-4 ? 1.0 - 0.5 * a * a : std::cos(a);
  const Vec3 k = spin / rate;
  return vec * c - k.cross(vec) * s + k * (k.dot(vec) * (1.0 - c));
}

}  // namespace sim
