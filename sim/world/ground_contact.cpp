#include "sim/world/ground_contact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/world/kinematics.h"
#include "sim/world/rigid_body.h"
#include "sim/world/world.h"

namespace sim {
namespace {

const double kStableFraction = 1.0;   // of the shortest time scale of the contact's motions

// The friction of a point moving at `vel` over the ground, before the cap, along the ground's two
// axes: it opposes the point's velocity, each axis with its own coefficient, and grows with the
// point's whole speed (rising or sinking included) up to kFullFrictionSpeed.
struct Friction {
  double along = 0.0, across = 0.0;   // [N]
};
Friction friction(const Vec3 &vel, double along, double across, double mu_along, double mu_across, double press) {
  const double speed = vel.norm();
  if (speed == 0.0) return {};
  const double scale = speed < kFullFrictionSpeed ? std::sqrt(speed / kFullFrictionSpeed) : 1.0;
  const double f = -press * scale / speed;
  return {f * mu_along * along, f * mu_across * across};
}

// The ground's axes under the vessel: along its wheels (front point towards the middle of the
// rear points) and across them, both in the local horizontal.
struct PointLoad {
  bool touching = false;
  Vec3 normal = Vec3::Zero();   // spring and damper [N]
  double along = 0.0, across = 0.0;   // friction before the cap [N]
};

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
  const double k = v.empty_mass == kDefaultEmptyMass ? kDefaultStiffness : kStiffnessPerKg * v.empty_mass;
  std::vector<ContactPointSpec> points(3);
  const Vec3 pos[3] = {front, rear_left, rear_right};
  for (int i = 0; i < 3; ++i) {
    points[i].pos = pos[i];
    points[i].stiffness = k;
    points[i].damping = kDampingPerStiffness * k;
    points[i].mu = kLateralFriction;
    points[i].mu_lng = kLongitudinalFriction;
  }
  set_contact_points(v, points);
}

bool set_contact_points(Vessel &v, const std::vector<ContactPointSpec> &points) {
  if (points.size() < 3) return false;
  v.contact = points;
  v.contact_reach = farthest_reach(points);
  v.rest_generation = 0;   // whether it rests on the new points is judged again
  for (int i = 0; i < 3; ++i) v.touchdown[i] = points[i].pos;
  v.touchdown_stiffness = points[0].stiffness;
  return true;
}

namespace {

// Depth of each touchdown point below a level surface at which the three springs, evenly
// loaded, carry `weight` [m].
double even_compression(const Vessel &v, double weight) { return weight / (3.0 * v.touchdown_stiffness); }

// The touchdown plane's upward normal through three points, vessel frame (on the side of `side`).
Vec3 plane_normal(const Vec3 &a, const Vec3 &b, const Vec3 &c, const Vec3 &side) {
  Vec3 n = (b - a).cross(c - a).normalized();
  return n.dot(side) < 0.0 ? -n : n;
}

// Shares of a weight along `up` that three points carry with no turn about the centre of mass:
// the barycentric coordinates of the centre's projection in the triangle of the points'
// projections. False when the centre is not over the triangle (the vessel would tip).
bool load_shares(const Vec3 p[3], const Vec3 &up, double share[3]) {
  Vec3 q[3];
  for (int i = 0; i < 3; ++i) q[i] = p[i] - p[i].dot(up) * up;
  const Vec3 e1 = q[1] - q[0], e2 = q[2] - q[0], r = -q[0];
  const double a = e1.dot(e1), b = e1.dot(e2), c = e2.dot(e2);
  const double det = a * c - b * b;
  if (!(det > 0.0)) return false;
  share[1] = (c * e1.dot(r) - b * e2.dot(r)) / det;
  share[2] = (a * e2.dot(r) - b * e1.dot(r)) / det;
  share[0] = 1.0 - share[1] - share[2];
  return share[0] >= 0.0 && share[1] >= 0.0 && share[2] >= 0.0;
}

}  // namespace

RestSeat rest_seat(const Vessel &v, double weight) {
  const Vec3 p[3] = {v.touchdown[0], v.touchdown[1], v.touchdown[2]};
  const Vec3 plane = plane_normal(p[0], p[1], p[2], Vec3::UnitY());
  // evenly sunk: what is left when the centre of mass is not over the points or a spring would
  // be pressed beyond the depth at which it pushes hardest
  const RestSeat even{plane, -p[0].dot(plane) - even_compression(v, weight)};
  if (v.contact.size() < 3) return even;
  // The shares are taken at the touchdown plane's own tilt, as the simulator seats a vessel: its
  // first recorded rows agree to the last digit (5.197 and 5.108 degrees for 48 and 88 t). The
  // tilt they cause would shift them a little (0.002 and 0.009 degrees more), which the springs
  // settle once the vessel is free.
  double share[3];
  if (!load_shares(p, plane, share)) return even;
  Vec3 sunk[3];
  for (int i = 0; i < 3; ++i) {
    const double depth = share[i] * weight / v.contact[i].stiffness;
    if (!(depth < kMaxSpringDepth)) return even;
    sunk[i] = p[i] + depth * plane;   // the point moved up to where the ground is
  }
  RestSeat seat;
  seat.up = plane_normal(sunk[0], sunk[1], sunk[2], plane);
  seat.height = -sunk[0].dot(seat.up);
  return seat;
}

double stable_contact_step(const Vessel &v, double mass) {
  const Vec3 inert = inertia(v, mass);
  // The points touching (or, with none, the touchdown points) set the time scales: squared
  // natural frequency [1/s^2] and damping rate [1/s] of the motion along the vertical, and of
  // the turn about each axis on the points' levers.
  const double radius = v.world.planet.radius;
  // kept from call to call: a store on the ground asks this every frame
  thread_local std::vector<const ContactPointSpec *> points;
  points.clear();
  for (const ContactPointSpec &p : v.contact)
    if ((v.pos + v.rot * p.pos).norm() <= radius + kContactTolerance) points.push_back(&p);
  if (points.empty())
    for (size_t i = 0; i < 3 && i < v.contact.size(); ++i) points.push_back(&v.contact[i]);
  double k_sum = 0.0, c_sum = 0.0;
  Vec3 k_turn = Vec3::Zero(), c_turn = Vec3::Zero();
  for (const ContactPointSpec *p : points) {
    k_sum += p->stiffness;
    c_sum += p->damping;
    for (int axis = 0; axis < 3; ++axis) {
      const double lever = p->pos.squaredNorm() - p->pos[axis] * p->pos[axis];
      k_turn[axis] += p->stiffness * lever;
      c_turn[axis] += p->damping * lever;
    }
  }
  double rate = k_sum / mass, damping = c_sum / mass;
  for (int axis = 0; axis < 3; ++axis) {
    rate = std::max(rate, k_turn[axis] / inert[axis]);
    damping = std::max(damping, c_turn[axis] / inert[axis]);
  }
  return kStableFraction / std::max(std::sqrt(rate), damping);
}

void add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads) {
  if (clear_of_ground(v, 0.0)) return;   // no point below the surface: no load at all
  const double radius = v.world.planet.radius;
  const GroundAxes axes = ground_axes(v, v.pos.normalized());
  const size_t n = v.contact.size();
  thread_local std::vector<PointLoad> point;
  point.assign(n, PointLoad{});
  double total_along = 0.0, total_across = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const ContactPointSpec &cp = v.contact[i];
    const Vec3 p = v.pos + v.rot * cp.pos;
    const double depth = radius - p.norm();
    if (depth <= 0.0) continue;
    point[i].touching = true;
    const Vec3 up = p.normalized();
    const Vec3 vp = ground_velocity(v, cp.pos);   // the point's velocity over the ground
    // not held at zero: a point rising fast out of the ground is pulled back by its damper, but
    // only for the part of the sub-step it is still in the ground
    const double share = contact_share(depth, vp.dot(up), dt);
    point[i].normal = up * (share * (cp.stiffness * std::min(depth, kMaxSpringDepth) - cp.damping * vp.dot(up)));
    const double press = share * cp.stiffness * std::min(depth, kMaxFrictionDepth);
    // a hull point slides alike every way
    const double mu_along = i < 3 ? cp.mu_lng : cp.mu;
    const Friction fr = friction(vp, vp.dot(axes.along), vp.dot(axes.across), mu_along, cp.mu, press);
    point[i].along = fr.along;
    point[i].across = fr.across;
    total_along += point[i].along;
    total_across += point[i].across;
  }
  const double cap_along = friction_cap(total_along, v.vel.dot(axes.along), mass, dt);
  const double cap_across = friction_cap(total_across, v.vel.dot(axes.across), mass, dt);
  for (size_t i = 0; i < n; ++i) {
    if (!point[i].touching) continue;
    const Vec3 f = point[i].normal + axes.along * (cap_along * point[i].along) + axes.across * (cap_across * point[i].across);
    const Vec3 fl = v.rot.transpose() * f;
    loads.force += fl;
    loads.torque += v.contact[i].pos.cross(fl);
  }
}

}  // namespace sim
