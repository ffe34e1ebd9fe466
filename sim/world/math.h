// Vector math of the world. The module's records stay VECTOR3; the world works in Eigen.
#pragma once

#include <Eigen/Dense>

#include "host/orbiter_types.h"

namespace sim {

using Vec3 = Eigen::Vector3d;
using Mat3 = Eigen::Matrix3d;

inline Vec3 to_vec(const VECTOR3 &v) { return Vec3(v.x, v.y, v.z); }
inline VECTOR3 to_v3(const Vec3 &v) { return _V(v.x(), v.y(), v.z()); }

}  // namespace sim
