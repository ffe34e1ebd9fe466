#include "sim/world/autopilot.h"

#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"
#include "sim/world/rigid_body.h"
#include "sim/world/thrust.h"
#include "sim/world/world.h"

namespace sim {
namespace {


// Angular acceleration the attitude group turning about +axis i (`positive`) or -axis i gives
// at full level [rad/s^2], as a magnitude. Worked out only for the group a command asks for: the
// thrusters' limits may change from frame to frame, and a command needs one group per axis.
// Inline with its caller, so that the axis, and with it the torque's components, are constants.
inline __attribute__((always_inline)) double authority(const Vessel &v, const Vec3 &inert, int i, bool positive) {
  const ThrusterGroup *g = v.group(positive ? kTurnPositive[i] : kTurnNegative[i]);
  if (!g) return 0.0;
  const double t = group_torque(*g, i);
  return std::max(0.0, positive ? t : -t) / inert[i];
}

// The command that asks for angular acceleration `alpha` about axis i.
inline __attribute__((always_inline)) double command_for(const Vessel &v, const Vec3 &inert, int i, double alpha) {
  const double auth = authority(v, inert, i, alpha > 0.0);
  return auth > 0.0 ? alpha / auth : 0.0;
}

double clamp(double x, double lo, double hi) { return std::max(lo, std::min(hi, x)); }

void hold_altitude(Vessel &v, double mass, double dt) {
  FlightMemory &m = v.memory;
  if (!m.holdalt_armed) {   // the mode bit was set without engage_navmode: hold where we are
    m.holdalt_armed = true;
    m.holdalt_target = altitude(v);
    m.holdalt_integral = 0.0;
  }
  ThrusterGroup *g = v.group(THGROUP_HOVER);
  if (!g || g->thrusters.empty()) return;
  const Vec3 f = group_force(*g);
  const Vec3 up = v.pos.normalized();
  const double lift = (v.rot * f).dot(up);   // vertical thrust at full level [N]
  if (lift <= 0.0) return;

  const double error = kept_altitude(v) - m.holdalt_target;   // the step's aerodynamics ask it too
  const double rate = clamp(-kHoldAltGain * error, -kHoldAltMaxRate, kHoldAltMaxRate);
  const double vs = v.landed ? 0.0 : v.vel.dot(up);
  // The integral only trims out steady forces near the target; during a long climb it would wind
  // up and overshoot the rate limit.
  if (std::abs(rate) < kHoldAltMaxRate)
    m.holdalt_integral = clamp(m.holdalt_integral + (rate - vs) * dt, -kHoldAltIntegralCap, kHoldAltIntegralCap);
  const double accel = kHoldAltSpeedGain * (rate - vs) + kHoldAltIntegralGain * m.holdalt_integral;
  const double weight = mass * gravity_at(v.world.planet.mu, v.pos).norm();
  const double wanted = clamp((weight + mass * accel) / lift, 0.0, 1.0);
  for (Thruster *th : g->thrusters) th->level = clamp(th->level + clamp(wanted - th->level, -dt, dt), 0.0, 1.0);
}

}  // namespace

AxisCommand run_autopilots(Vessel &v, double dt) {
  AxisCommand c;
  const bool killrot = navmode_on(v, NAVMODE_KILLROT);
  const bool level = navmode_on(v, NAVMODE_HLEVEL);
  const double mass = v.mass();
  if (navmode_on(v, NAVMODE_HOLDALT)) hold_altitude(v, mass, dt);
  else v.memory.holdalt_armed = false;   // also when the mode bit was cleared directly
  if (!killrot && !level) return c;

  const Vec3 inert = inertia(v, mass);
  const Vec3 &w = v.omega;
  if (killrot) {
    if (std::abs(w.x()) < kKillrotDone && std::abs(w.y()) < kKillrotDone && std::abs(w.z()) < kKillrotDone) {
      disengage_navmode(v, NAVMODE_KILLROT);
    } else {
      // stop each axis within the frame where the thrusters can, at full level where they cannot
      for (int i = 0; i < 3; ++i) c.u[i] = clamp(command_for(v, inert, i, -w[i] / dt), -1.0, 1.0);
    }
  }
  if (level) {
    // Pitch rises with a rotation about -x and bank with one about +z; level horizon owns these
    // two axes while it is on, kill rotation keeps the yaw axis.
    // kept: the module's step asks the same of the same motion
    const double p = kept_pitch(v), b = kept_bank(v);
    const double ax = kLevelStiffness * p - kLevelDamping * w.x();
    const double az = -kLevelStiffness * b - kLevelDamping * w.z();
    c.u[0] = clamp(command_for(v, inert, 0, ax), -kLevelCommandCap, kLevelCommandCap);
    c.u[2] = clamp(command_for(v, inert, 2, az), -kLevelCommandCap, kLevelCommandCap);
  }
  return c;
}

}  // namespace sim
