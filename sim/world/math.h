// Vector math of the world. The module's records stay VECTOR3; the world works in Eigen.
#pragma once

#include <cstdint>
#include <cstring>

#include <Eigen/Dense>

#include "host/orbiter_types.h"

namespace sim {

using Vec3 = Eigen::Vector3d;
using Mat3 = Eigen::Matrix3d;

inline Vec3 to_vec(const VECTOR3 &v) { return Vec3(v.x, v.y, v.z); }
inline VECTOR3 to_v3(const Vec3 &v) { return _V(v.x(), v.y(), v.z()); }

// Bit for bit, so that -0 and 0 (which turn atan2 half a turn apart) or two NaNs count as they are
// stored; compared as whole words, which the compiler keeps inline.
inline bool same_bits(const Vec3 &a, const Vec3 &b) {
  uint64_t x[3], y[3];
  std::memcpy(x, a.data(), sizeof x);
  std::memcpy(y, b.data(), sizeof y);
  return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
}

}  // namespace sim
