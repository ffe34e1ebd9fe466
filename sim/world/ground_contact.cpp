#include "sim/world/ground_contact.h"

#include <algorithm>
#include <cmath>

#include "sim/world/kinematics.h"
#include "sim/world/rigid_body.h"
#include "sim/world/world.h"

namespace sim {
namespace {

const double kStableFraction = 1.0;   // of the shortest time scale of the contact's motions

// Friction force along one axis for a point sliding at `slip` m/s along it, before the cap.
double friction(double slip, double mu, double press) {
  const double speed = std::fabs(slip);
  if (speed == 0.0) return 0.0;
  const double scale = speed < kFullFrictionSpeed ? std::sqrt(speed / kFullFrictionSpeed) : 1.0;
  return -std::copysign(mu * press * scale, slip);
}

// The ground's axes under the vessel: along its wheels (front point towards the middle of the
// rear points) and across them, both in the local horizontal.
struct GroundAxes {
  Vec3 along, across;
};

GroundAxes ground_axes(const Vessel &v, const Vec3 &up) {
  const Vec3 wheels = v.rot * (0.5 * (v.touchdown[1] + v.touchdown[2]) - v.touchdown[0]);
  Vec3 along = wheels - wheels.dot(up) * up;
  if (along.squaredNorm() < 1e-12) along = v.rot.col(0) - v.rot.col(0).dot(up) * up;   // wheels straight down
  along.normalize();
  return {along, up.cross(along)};
}

// Scales friction forces so that together they change the vessel's velocity along their axis by
// no more than that velocity within the step.
double friction_cap(double total, double velocity, double mass, double dt) {
  const double most = mass * std::fabs(velocity) / dt;
  return std::fabs(total) > most ? most / std::fabs(total) : 1.0;
}

// The part of a sub-step of `dt` seconds that a point `depth` metres deep, rising at `rise` m/s,
// stays in the ground.
double contact_share(double depth, double rise, double dt) {
  return rise * dt > depth ? depth / (rise * dt) : 1.0;
}

}  // namespace

void set_touchdown_points(Vessel &v, const Vec3 &front, const Vec3 &rear_left, const Vec3 &rear_right) {
  v.touchdown[0] = front;
  v.touchdown[1] = rear_left;
  v.touchdown[2] = rear_right;
  v.touchdown_stiffness = v.empty_mass == kDefaultEmptyMass ? kDefaultStiffness : kStiffnessPerKg * v.empty_mass;
}

double rest_compression(const Vessel &v, double weight) { return weight / (3.0 * v.touchdown_stiffness); }

double stable_contact_step(const Vessel &v, double mass) {
  const Vec3 inert = inertia(v, mass);
  // squared natural frequency of each motion on the springs [1/s^2]: along the vertical, and
  // turning about each axis on the points' levers
  double rate = 3.0 * v.touchdown_stiffness / mass;
  for (int axis = 0; axis < 3; ++axis) {
    double levers = 0.0;
    for (const Vec3 &td : v.touchdown) levers += td.squaredNorm() - td[axis] * td[axis];
    rate = std::max(rate, v.touchdown_stiffness * levers / inert[axis]);
  }
  const double damping = kDampingPerStiffness * rate;   // the dampers' rate [1/s]
  return kStableFraction / std::max(std::sqrt(rate), damping);
}

void add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads) {
  const double radius = v.world.planet.radius;
  const double k = v.touchdown_stiffness;
  const double c = kDampingPerStiffness * k;
  const GroundAxes axes = ground_axes(v, v.pos.normalized());
  Vec3 normal[3];
  double along[3] = {0, 0, 0}, across[3] = {0, 0, 0};
  double total_along = 0.0, total_across = 0.0;
  bool touching[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    const Vec3 &td = v.touchdown[i];
    const Vec3 p = v.pos + v.rot * td;
    const double depth = radius - p.norm();
    if (depth <= 0.0) continue;
    touching[i] = true;
    const Vec3 up = p.normalized();
    const Vec3 vp = ground_velocity(v, td);   // the point's velocity over the ground
    // not held at zero: a point rising fast out of the ground is pulled back by its damper, but
    // only for the part of the sub-step it is still in the ground
    const double share = contact_share(depth, vp.dot(up), dt);
    normal[i] = up * (share * (k * std::min(depth, kMaxSpringDepth) - c * vp.dot(up)));
    const double press = share * k * std::min(depth, kMaxFrictionDepth);
    along[i] = friction(vp.dot(axes.along), kLongitudinalFriction, press);
    across[i] = friction(vp.dot(axes.across), kLateralFriction, press);
    total_along += along[i];
    total_across += across[i];
  }
  const double cap_along = friction_cap(total_along, v.vel.dot(axes.along), mass, dt);
  const double cap_across = friction_cap(total_across, v.vel.dot(axes.across), mass, dt);
  for (int i = 0; i < 3; ++i) {
    if (!touching[i]) continue;
    const Vec3 f = normal[i] + axes.along * (cap_along * along[i]) + axes.across * (cap_across * across[i]);
    const Vec3 fl = v.rot.transpose() * f;
    loads.force += fl;
    loads.torque += v.touchdown[i].cross(fl);
  }
}

}  // namespace sim
