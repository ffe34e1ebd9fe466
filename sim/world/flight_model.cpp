#include "sim/world/flight_model.h"

#include <algorithm>
#include <cmath>

#include "sim/world/aerodynamics.h"
#include "sim/world/atmosphere.h"
#include "sim/world/autopilot.h"
#include "sim/world/gravity.h"
#include "sim/world/ground_contact.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/rigid_body.h"
#include "sim/world/thrust.h"
#include "sim/world/world.h"

namespace sim {
namespace {

void apply_controls(Vessel &v, double dt) {
  apply_hover_input(v, dt);
  AxisCommand c = pilot_axis_command(v);
  const AxisCommand ap = run_autopilots(v, dt);
  for (int i = 0; i < 3; ++i) c.u[i] += ap.u[i];
  set_attitude_levels(v, c);
  animate_control_surfaces(v);
}

// While landed nothing moves and no air acts; the vessel is free again once its thrust has an
// upward part larger than its weight, or when it is not on the ground at all (a status record
// can mark a vessel landed anywhere). Returns true while it stays landed.
bool stays_landed(Vessel &v, const Loads &loads, double mass) {
  const Vec3 up = v.pos.normalized();
  const double lift = (v.rot * loads.thrust).dot(up);
  if (lift > mass * gravity_at(v.world.planet.mu, v.pos).norm() || !points_on_ground(v)) {
    v.landed = false;
    v.memory.settle_time = 0.0;
    return false;
  }
  v.vel.setZero();
  v.omega.setZero();
  return true;
}

void settle(Vessel &v, bool contact, double dt) {
  if (contact && v.vel.norm() < kSettleRate && v.omega.norm() < kSettleRate) {
    v.memory.settle_time += dt;
    if (v.memory.settle_time >= kSettleTime) {
      v.landed = true;
      v.vel.setZero();
      v.omega.setZero();
    }
  } else {
    v.memory.settle_time = 0.0;
  }
}

void substep(Vessel &v, double dt) {
  const double mass = v.mass();
  if (!(mass > 0.0)) return;
  Loads loads;
  add_thrust(v, dt, loads);
  if (v.landed && stays_landed(v, loads, mass)) return;
  const AirState air = atmosphere(altitude(v));
  add_aerodynamics(v, airflow(v, air), inertia(v, mass), loads);
  const bool contact = add_ground_contact(v, mass, dt, loads);
  advance(v, loads, mass, air.density, dt);
  enforce_floor(v, mass);
  settle(v, contact, dt);
}

}  // namespace

int substeps_for(double dt) {
  // counted as a double and held to a bound that an int carries: a frame of any length gets
  // physics, in steps longer than kMaxSubstep only beyond kMaxSubsteps of them
  const double kMaxSubsteps = 1e6;
  const double n = std::ceil(dt / kMaxSubstep - 1e-9);
  return n > 1 ? static_cast<int>(std::min(n, kMaxSubsteps)) : 1;
}

void fly_vessel(Vessel &v, double dt, int substeps) {
  apply_controls(v, dt);
  const double h = dt / substeps;
  for (int i = 0; i < substeps; ++i) {
    // Contact and friction forces are linearised over a sub-step; a body that turns far within
    // one (a store tumbling along the ground) gets shorter ones, or they pump energy into it.
    const double turn = v.omega.norm() * h;
    const int split = turn > kMaxTurn ? static_cast<int>(std::min(kMaxSplit, std::ceil(turn / kMaxTurn))) : 1;
    for (int j = 0; j < split; ++j) substep(v, h / split);
  }
}

void fly(World &w, double dt) {
  if (!(dt > 0.0)) return;
  const int n = substeps_for(dt);
  for (const auto &v : w.vessels) fly_vessel(*v, dt, n);
}

}  // namespace sim
