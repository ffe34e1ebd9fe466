#include "sim/world/ground_contact.h"

#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/kinematics.h"
#include "sim/world/rigid_body.h"
#include "sim/world/world.h"

namespace sim {
namespace {

// Friction along one tangent direction: what holds the point still against its share of the other
// forces and stops its slip within the step, up to Coulomb friction mu x normal force. Sliding
// faster than that can stop, the point feels the full mu x normal force against its slip.
double friction(double slip, double push, double mu, double normal, double share, double dt) {
  const double cap = mu * normal;
  const double hold = -(push + share * slip / dt);
  return std::max(-cap, std::min(cap, hold));
}

// Mass a force along `dir` at `td` (vessel frame) meets, counting the turn it gives the body.
double effective_mass(const Vec3 &td, const Vec3 &dir, double mass, const Vec3 &inert) {
  const Vec3 arm = td.cross(dir);
  return 1.0 / (1.0 / mass + arm.cwiseProduct(arm).cwiseQuotient(inert).sum());
}

struct Touch {
  Vec3 up, vp;
  double normal = 0.0;
};

}  // namespace

bool add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads) {
  const double radius = v.world.planet.radius;
  const double k = kGroundStiffnessPerKg * v.empty_mass;
  const double c = kGroundDampingRatio * k;
  bool contact = false;
  Touch touch[3];
  double total = 0.0;
  for (int i = 0; i < 3; ++i) {
    const Vec3 &td = v.touchdown[i];
    const Vec3 p = v.pos + v.rot * td;
    const double r = p.norm();
    const double depth = radius - r;
    if (depth < -kContactTolerance) continue;
    contact = true;
    if (depth <= 0.0) continue;
    Touch &t = touch[i];
    t.up = p / r;
    t.vp = v.vel + v.rot * v.omega.cross(td);   // the point's velocity, global
    t.normal = std::max(0.0, k * depth - c * t.vp.dot(t.up));
    total += t.normal;
  }
  if (total <= 0.0) return contact;

  // the other forces on the vessel, global: each point resists the share its normal force carries
  const Vec3 applied = v.rot * loads.force + mass * free_fall(v);
  const Vec3 inert = inertia(v, mass);
  for (int i = 0; i < 3; ++i) {
    const Touch &t = touch[i];
    if (t.normal <= 0.0) continue;
    const double part = t.normal / total;
    Vec3 fwd = v.rot.col(2) - v.rot.col(2).dot(t.up) * t.up;
    if (fwd.squaredNorm() < 1e-12) fwd = v.rot.col(1) - v.rot.col(1).dot(t.up) * t.up;   // nose straight down
    fwd.normalize();
    const Vec3 side = t.up.cross(fwd);
    const Vec3 &td = v.touchdown[i];
    const double share_fwd = part * effective_mass(td, v.rot.transpose() * fwd, mass, inert);
    const double share_side = part * effective_mass(td, v.rot.transpose() * side, mass, inert);
    const Vec3 f =
        t.up * t.normal +
        fwd * friction(t.vp.dot(fwd), part * applied.dot(fwd), kLongitudinalFriction, t.normal, share_fwd, dt) +
        side * friction(t.vp.dot(side), part * applied.dot(side), kLateralFriction, t.normal, share_side, dt);
    const Vec3 fl = v.rot.transpose() * f;
    loads.force += fl;
    loads.torque += v.touchdown[i].cross(fl);
  }
  return contact;
}

void enforce_floor(Vessel &v, double mass) {
  const double radius = v.world.planet.radius;
  const double floor = mass * gravity_at(v.world.planet.mu, v.pos).norm() / (kGroundStiffnessPerKg * v.empty_mass);
  double deepest = 0.0;
  for (const Vec3 &td : v.touchdown) deepest = std::max(deepest, radius - (v.pos + v.rot * td).norm());
  if (deepest <= floor) return;
  const Vec3 up = v.pos.normalized();
  v.pos += up * (deepest - floor);
  const double vn = v.vel.dot(up);
  if (vn < 0.0) v.vel -= vn * up;
}

}  // namespace sim
