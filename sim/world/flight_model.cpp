#include "sim/world/flight_model.h"

#include <algorithm>
#include <cmath>

#include "sim/world/aerodynamics.h"
#include "sim/world/atmosphere.h"
#include "sim/world/autopilot.h"
#include "sim/world/ground_contact.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"
#include "sim/world/landed_state.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/rigid_body.h"
#include "sim/world/thrust.h"
#include "sim/world/vessel_prefetch.h"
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
  const AirState air = atmosphere(kept_altitude(v));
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

// Fastest a contact point moves up or down [m/s].
double point_speed(const Vessel &v) {
  return std::fabs(v.vel.dot(v.pos.normalized())) + v.omega.norm() * v.contact_reach;
}

// The contact's stable step for the points touching when it was worked out; it depends only on
// the body's mass and on which points touch, so it is worked out again only when the number of
// points touching changes (a store striking the ground lands on one point and, within the same
// step, on many more, whose springs together want far shorter parts).
struct ContactSplit {
  double stable = -1.0;   // [s]; below 0 until worked out
  size_t touching = 0;
};

// How many parts the `left` seconds still to fly of a sub-step are split into. Loads are held
// over a part, so it must not be so long that this goes wrong: a body turning far within it (a
// store tumbling), contact too stiff for it (a light store's springs against its small moments
// of inertia), or points moving far into or out of the ground within it (a store striking the
// ground within a sub-step that began in the air would otherwise sink its points a metre deep
// before their springs push).
// `touching_now` tells whether a point is on the ground as the part begins, found on the way.
int parts_of(const Vessel &v, double left, ContactSplit &split, bool &touching_now) {
  double longest = kMaxTurn / std::max(v.omega.norm(), 1e-12);
  const double speed = point_speed(v);
  touching_now = false;
  if (!clear_of_ground(v, kContactTolerance + speed * left)) {
    const size_t touching = touching_points(v);
    touching_now = touching > 0;
    if (touching > 0) {
      if (split.stable < 0.0 || touching != split.touching) {
        split.stable = stable_contact_step(v, flown_mass(v));
        split.touching = touching;
      }
      longest = std::min(longest, split.stable);
    }
    if (speed > 0.0) longest = std::min(longest, kContactTravel / speed);
  }
  return left > longest ? static_cast<int>(std::min(kMaxSplit, std::ceil(left / longest))) : 1;
}

// Sub-steps of a step that starts in contact, from the contact's own stiffness and speed: enough
// to follow its springs (a few per their stable step) and to move its points only a little into
// or out of the ground in each (sliding along it needs no more); a stiff contact or a fast impact
// takes all kContactSubsteps, a vessel sliding or creeping on soft springs few.
int contact_substeps(const Vessel &v, double dt, double stable) {
  const double n = std::max(std::ceil(kContactResolution * dt / stable), std::ceil(point_speed(v) * dt / kContactTravel));
  return static_cast<int>(std::max(1.0, std::min(static_cast<double>(kContactSubsteps), n)));
}

void integrate_step(Vessel &v, double dt) {
  const Loads held = held_loads(v, dt);
  ContactSplit split;
  int n = substeps_for(dt);
  const size_t touching = touching_points(v);
  bool contact = touching > 0;
  if (contact) {
    split.stable = stable_contact_step(v, flown_mass(v));
    split.touching = touching;
    n = std::max(n, contact_substeps(v, dt, split.stable));
  }
  for (int i = 0; i < n; ++i) {
    // each part is sized from the state it starts from, the rest of the sub-step split again
    for (double left = dt / n; left > 0.0;) {
      bool touching_now = false;
      const int parts = parts_of(v, left, split, touching_now);
      contact = contact || touching_now;
      const double part = parts == 1 ? left : left / parts;
      substep(v, held, part);
      left = parts == 1 ? 0.0 : left - part;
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
  // the ceiling passes 1 exactly when its argument does: a frame shorter than a sub-step, every
  // frame of a usual run, takes no rounding
  const double steps = dt / kMaxSubstep - 1e-9;
  if (!(steps > 1.0)) return 1;
  return static_cast<int>(std::min(std::ceil(steps), kMaxSubsteps));
}

// A step that ends in contact sinking faster than a metre per step is taken again with the
// velocity scaled down to that sink rate: the springs could not stop such a fall within the
// depth they act over.
// Flattened: every function of the flight model a frame calls is inlined into it (the controls,
// the autopilots, the loads, the integration), so that the values they share stay in registers
// and no call saves and restores them; the arithmetic is the same, in the same order.
__attribute__((flatten)) void fly_vessel(Vessel &v, double dt) {
  if (v.memory.flown_mass < 0.0) v.memory.flown_mass = v.mass();   // a vessel's first frame
  apply_controls(v, dt);
  if (!stays_landed(v)) {
    const Motion &start = v.world.keep_motion(v);
    const StartPropellant propellant(v);
    integrate_step(v, dt);
    const double sink = sink_rate(v);
    v.memory.cut_vspeed = 0.0;
    if (sink > 1.0 / dt && points_on_ground(v)) {   // the cheaper test first: most steps sink slowly
      v.memory.cut_vspeed = start.vel.dot(start.pos.normalized());
      set_motion(v, start);
      if (v.landed) release(v);   // freed as this step began: so is its repetition
      propellant.restore(v);
      v.vel *= 1.0 / (dt * sink);
      v.motion_changed();
      integrate_step(v, dt);
    }
    check_landing(v, dt);
    v.motion_changed();
  }
  // as in the simulator, the mass follows the propellant once per frame, after the integration
  const double mass = v.mass();
  if (mass != v.memory.flown_mass) v.memory.flown_mass = mass;
  v.world.hold_new_motion(v);
}

namespace {

// A vessel that fly_vessel() would leave exactly as it is: landed and found at rest for its
// present motion, with no thruster, control or propellant that could move it or change its mass.
// A crowd of stores on the ground is mostly these: each is passed over without a call. One that
// was never fitted is found so from one line of its record (vessel.h); only a vessel whose
// fittings were taken off again looks into the lists that held them.
bool unfitted_now(const Vessel &v) {
  return v.thrusters.empty() && v.propellants.empty() && v.groups.empty() && v.control_surfaces.empty();
}

bool resting(const Vessel &v) {
  return v.landed && v.rest_generation == v.motion_generation && !v.motion_kept && v.navmodes == 0 &&
         !v.memory.holdalt_armed && v.memory.flown_mass == v.empty_mass && (!v.fitted() || unfitted_now(v));
}

// The vessels of a crowd but its last kPrefetchAhead, their records asked for ahead: the
// resting check's lines some vessels on, and all a step reads of the next vessel as one begins
// its step. Returns where it stopped. Out of line, so that a small world's frame does not pay for
// the registers it needs.
__attribute__((noinline)) const std::unique_ptr<Vessel> *fly_crowd(const std::unique_ptr<Vessel> *it,
                                                                   const std::unique_ptr<Vessel> *end, double dt) {
  for (; it + kPrefetchAhead < end; ++it) {
    prefetch_rest_check(*it[kPrefetchAhead]);
    if (resting(**it)) continue;
    prefetch_flight(*it[1]);
    fly_vessel(**it, dt);
  }
  return it;
}

}  // namespace

void fly(World &w, double dt) {
  if (!(dt > 0.0)) return;
  // the flight model adds and removes no vessel: the list stays where it is through the loop
  const std::unique_ptr<Vessel> *it = w.vessels.data(), *const end = it + w.vessels.size();
  if (w.vessels.size() >= kPrefetchCrowd) it = fly_crowd(it, end, dt);
  for (; it != end; ++it)
    if (!resting(**it)) fly_vessel(**it, dt);
}

}  // namespace sim
