// Gravity of the one spherical planet: a point mass at the origin of the global frame.
#pragma once

#include <cmath>

#include "sim/world/math.h"

namespace sim {


// Gravitational acceleration at a global position [m/s^2].
inline Vec3 gravity_at(double mu, const Vec3 &pos) {
  const double r2 = pos.squaredNorm();
  return pos * (-mu / (r2 * std::sqrt(r2)));
}

}  // namespace sim
