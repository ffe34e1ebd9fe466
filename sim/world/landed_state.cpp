#include "sim/world/landed_state.h"

#include <cmath>

#include "sim/world/kinematics.h"
#include "sim/world/world.h"

namespace sim {
namespace {

// Angle of the turn from one orientation to another [rad]; accurate for small turns too.
double turn_between(const Mat3 &from, const Mat3 &to) {
  const Mat3 d = from.transpose() * to;
  const Vec3 skew(d(2, 1) - d(1, 2), d(0, 2) - d(2, 0), d(1, 0) - d(0, 1));
  return std::atan2(0.5 * skew.norm(), 0.5 * (d.trace() - 1.0));
}

// Bit for bit, so that a -0 is set to 0 as it always was.
bool exactly_zero(const Vec3 &x) { return same_bits(x, Vec3::Zero()); }

void take_sample(Vessel &v) {
  v.memory.still_sampled = true;
  v.still.sample_age = 0.0;
  v.still.sample_pos = v.pos;
  v.still.sample_rot = v.rot;
}

}  // namespace

bool fuelled_thruster_running(const Vessel &v) {
  for (const auto &t : v.thrusters)
    if (t->level > 0.0 && t->max0 > 0.0 && t->res && t->res->mass > 0.0) return true;
  return false;
}

bool settle_landed(Vessel &v) {
  if (!v.landed) return false;
  if (!fuelled_thruster_running(v)) {
    // found at rest on its points before and not moved since: the step leaves it untouched
    if (v.rest_generation == v.motion_generation) return true;
    if (points_on_ground(v)) {
      if (!exactly_zero(v.vel) || !exactly_zero(v.omega)) {
        v.world.keep_motion(v);
        v.vel.setZero();
        v.omega.setZero();
        v.motion_changed();
      }
      v.rest_generation = v.motion_generation;
      return true;
    }
  }
  v.world.keep_motion(v);
  release(v);
  return false;
}

void release(Vessel &v) {
  v.landed = false;
  v.omega.setZero();
  v.motion_changed();
  restart_landing_check(v);
}

void check_landing(Vessel &v, double dt) {
  StillnessCheck &m = v.still;
  if (!v.memory.still_sampled) {
    take_sample(v);
    return;
  }
  m.sample_age += dt;
  const double age = m.sample_age;
  if (age < kStillSample - 1e-9) return;
  const bool still = (v.pos - m.sample_pos).squaredNorm() / age <= kStillMotion &&
                     turn_between(m.sample_rot, v.rot) / age <= kStillTurn;
  const bool may_land = still && points_on_ground(v) && !fuelled_thruster_running(v);
  m.time = may_land ? m.time + age : 0.0;
  take_sample(v);
  if (m.time > kLandedStillTime) {
    v.landed = true;
    v.vel.setZero();
    v.omega.setZero();
    v.motion_changed();
    m.time = 0.0;
  }
}

void restart_landing_check(Vessel &v) {
  v.memory.still_sampled = false;
  v.still.time = 0.0;
  v.memory.frame_contact = -1;   // placed anew: the contact is the pose's own until a frame is flown
}

}  // namespace sim
