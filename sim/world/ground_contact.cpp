#include "sim/world/ground_contact.h"

#include <algorithm>
#include <cmath>

#include "sim/world/world.h"

namespace sim {
namespace {

// Friction along one tangent direction: Coulomb friction, rising linearly with slip up to
// kFrictionSlipSpeed so that a wheel at rest is held without chatter, and never more than stops
// the point's share of the mass within the step.
double friction(double slip, double mu, double normal, double share, double dt) {
  const double coulomb = mu * normal * std::max(-1.0, std::min(1.0, slip / kFrictionSlipSpeed));
  const double stop = share * std::abs(slip) / dt;
  return -std::max(-stop, std::min(stop, coulomb));
}

}  // namespace

bool add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads) {
  const double radius = v.world.planet.radius;
  const double k = kGroundStiffnessPerKg * v.empty_mass;
  const double c = kGroundDampingRatio * k;
  const double share = mass / 3.0;
  bool contact = false;
  for (const Vec3 &td : v.touchdown) {
    const Vec3 p = v.pos + v.rot * td;
    const double r = p.norm();
    const double depth = radius - r;
    if (depth < -1e-6) continue;
    contact = true;
    if (depth <= 0.0) continue;
    const Vec3 up = p / r;
    const Vec3 vp = v.vel + v.rot * v.omega.cross(td);   // the point's velocity, global
    const double vn = vp.dot(up);
    const double normal = std::max(0.0, k * depth - c * vn);
    const Vec3 vt = vp - vn * up;
    Vec3 fwd = v.rot.col(2) - v.rot.col(2).dot(up) * up;
    if (fwd.squaredNorm() < 1e-12) fwd = v.rot.col(1) - v.rot.col(1).dot(up) * up;   // nose straight down
    fwd.normalize();
    const Vec3 side = up.cross(fwd);
    const Vec3 f = up * normal + fwd * friction(vt.dot(fwd), kLongitudinalFriction, normal, share, dt) +
                   side * friction(vt.dot(side), kLateralFriction, normal, share, dt);
    const Vec3 fl = v.rot.transpose() * f;
    loads.force += fl;
    loads.torque += td.cross(fl);
  }
  return contact;
}

}  // namespace sim
