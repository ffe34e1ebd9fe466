#include "sim/world/flight_model.h"

#include <algorithm>
#include <cmath>

#include "sim/world/aerodynamics.h"
#include "sim/world/atmosphere.h"
#include "sim/world/autopilot.h"
#include "sim/world/ground_contact.h"
#include "sim/world/kinematics.h"
#include "sim/world/landed_state.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/rigid_body.h"
#include "sim/world/thrust.h"
#include "sim/world/world.h"

namespace sim {
namespace {

// A vessel without thrusters, control surfaces or navigation modes (a passive store) has nothing
// the controls could move: only the autopilot's disarming is left of them.
bool has_controls(const Vessel &v) { return !v.groups.empty() || !v.control_surfaces.empty() || v.navmodes != 0; }

void apply_controls(Vessel &v, double dt) {
  if (!has_controls(v)) {
    if (v.memory.holdalt_armed) v.memory.holdalt_armed = false;   // an idle vessel's record stays unwritten
    return;
  }
  apply_hover_input(v, dt);
  AxisCommand c = pilot_axis_command(v);
  const AxisCommand ap = run_autopilots(v, dt);
  for (int i = 0; i < 3; ++i) c.u[i] += ap.u[i];
  set_attitude_levels(v, c);
  animate_control_surfaces(v);
}

// The mass a frame is flown with: as the last frame's update left it (see FlightMemory).
double flown_mass(const Vessel &v) { return v.memory.flown_mass; }

// The thrust and the aerodynamic loads of a step, from its starting state; they are held over
// every sub-step of the step. The step's propellant is burnt here.
Loads held_loads(Vessel &v, double dt) {
  Loads loads;
  const AirState air = atmosphere(altitude(v));
  add_thrust(v, air.pressure, dt, loads);
  add_aerodynamics(v, airflow(v, air), flown_mass(v), dt, loads);
  return loads;
}

// Ground forces are evaluated at every sub-step.
void substep(Vessel &v, const Loads &held, double dt) {
  const double mass = flown_mass(v);
  if (!(mass > 0.0)) return;
  Loads loads = held;
  add_ground_contact(v, mass, dt, loads);
  advance(v, loads, mass, dt);
}

// Loads are held over a sub-step, so one is split further where that would go wrong: a body
// turning far within it (a store tumbling), or contact too stiff for it (a light store's springs
// against its small moments of inertia). The contact's stable step depends only on the body's
// mass and points, which hold over the step: it is worked out once, when first needed (`stable`
// below 0 until then).
int parts_of(const Vessel &v, double h, double &stable) {
  double longest = kMaxTurn / std::max(v.omega.norm(), 1e-12);
  if (points_on_ground(v)) {
    if (stable < 0.0) stable = stable_contact_step(v, flown_mass(v));
    longest = std::min(longest, stable);
  }
  return h > longest ? static_cast<int>(std::min(kMaxSplit, std::ceil(h / longest))) : 1;
}

// Sub-steps of a step that starts in contact, from the contact's own stiffness and speed: enough
// to follow its springs (a few per their stable step) and to move its points only a little into
// or out of the ground in each (sliding along it needs no more); a stiff contact or a fast impact
// takes all kContactSubsteps, a vessel sliding or creeping on soft springs few.
int contact_substeps(const Vessel &v, double dt, double stable) {
  // fastest a point can move up or down [m/s]
  const double speed = std::fabs(v.vel.dot(v.pos.normalized())) + v.omega.norm() * v.contact_reach;
  const double n = std::max(std::ceil(kContactResolution * dt / stable), std::ceil(speed * dt / kContactTravel));
  return static_cast<int>(std::max(1.0, std::min(static_cast<double>(kContactSubsteps), n)));
}

void integrate_step(Vessel &v, double dt) {
  const Loads held = held_loads(v, dt);
  double stable = -1.0;
  int n = substeps_for(dt);
  bool contact = points_on_ground(v);
  if (contact) {
    stable = stable_contact_step(v, flown_mass(v));
    n = std::max(n, contact_substeps(v, dt, stable));
  }
  for (int i = 0; i < n; ++i) {
    const double h = dt / n;
    const int parts = parts_of(v, h, stable);
    for (int j = 0; j < parts; ++j) {
      if (i + j > 0) contact = contact || points_on_ground(v);
      substep(v, held, h / parts);
    }
  }
  v.memory.frame_contact = contact || points_on_ground(v);
}

// The propellant a step starts with, for its repetition; the motion it starts with is the one
// the world keeps for the post-step callbacks. A vessel has few resources: a fixed array holds
// them, the rare vessel with more spills into a vector.
class StartPropellant {
 public:
  explicit StartPropellant(const Vessel &v) : count_(v.propellants.size()) {
    double *m = count_ <= kInline ? inline_ : (spill_.resize(count_), spill_.data());
    for (size_t i = 0; i < count_; ++i) m[i] = v.propellants[i]->mass;
  }
  void restore(Vessel &v) const {
    const double *m = count_ <= kInline ? inline_ : spill_.data();
    for (size_t i = 0; i < count_ && i < v.propellants.size(); ++i) v.propellants[i]->mass = m[i];
  }

 private:
  static const size_t kInline = 4;
  size_t count_;
  double inline_[kInline];
  std::vector<double> spill_;
};

// Speed towards the ground [m/s].
double sink_rate(const Vessel &v) { return -v.vel.dot(v.pos.normalized()); }

}  // namespace

int substeps_for(double dt) {
  // counted as a double and held to a bound that an int carries: a frame of any length gets
  // physics, in steps longer than kMaxSubstep only beyond kMaxSubsteps of them
  const double kMaxSubsteps = 1e6;
  const double n = std::ceil(dt / kMaxSubstep - 1e-9);
  return n > 1 ? static_cast<int>(std::min(n, kMaxSubsteps)) : 1;
}

// A step that ends in contact sinking faster than a metre per step is taken again with the
// velocity scaled down to that sink rate: the springs could not stop such a fall within the
// depth they act over.
void fly_vessel(Vessel &v, double dt) {
  if (v.memory.flown_mass < 0.0) v.memory.flown_mass = v.mass();   // a vessel's first frame
  apply_controls(v, dt);
  if (!stays_landed(v)) {
    const Motion &start = v.world.keep_motion(v);
    const StartPropellant propellant(v);
    integrate_step(v, dt);
    const double sink = sink_rate(v);
    if (points_on_ground(v) && sink > 1.0 / dt) {
      set_motion(v, start);
      if (v.landed) release(v);   // freed as this step began: so is its repetition
      propellant.restore(v);
      v.vel *= 1.0 / (dt * sink);
      integrate_step(v, dt);
    }
    check_landing(v, dt);
  }
  // as in the simulator, the mass follows the propellant once per frame, after the integration
  const double mass = v.mass();
  if (mass != v.memory.flown_mass) v.memory.flown_mass = mass;
  v.world.hold_new_motion(v);
}

void fly(World &w, double dt) {
  if (!(dt > 0.0)) return;
  for (const auto &v : w.vessels) fly_vessel(*v, dt);
}

}  // namespace sim
