/*
 * Steps through a scenario's actions in order and steers vessels between them. Each update first
 * tests the next action's trigger and fires as many consecutive actions as are due, then applies
 * the inputs that outlast their action: climb holds, hover ramps, and timed attitude or elevator
 * inputs. An action that is not due blocks all those behind it. Lasting inputs refer to their
 * vessel by name and look it up again on each pass, because a vessel may disappear while one is
 * running. The free functions at the top read or set vessel state for the triggers and the hover
 * control.
 */
#include "sim/scenario/flight_plan.h"

#include <algorithm>
#include <limits>

#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/thrust.h"

namespace sim {
namespace scenario {

double vertical_speed(const Vessel &v) {
  // A landed vessel reads as exactly zero whatever its velocity holds, so on the ground a climb
  // hold sees its full rate as the error.
  if (v.landed) return 0.0;
  return v.vel.dot(v.pos.normalized());
}

bool ground_contact(const Vessel &v) { return v.landed || touches_ground(v); }

bool rotor_ready(const Vessel &v) {
  // The size test comes first because a vessel may have fewer animations than this index; such a
  // vessel is never ready.
  return kRotorAtSpeedAnimation < v.animations.size() && v.animations[kRotorAtSpeedAnimation].state >= 1.0;
}

bool engine_running(const Vessel &v) {
  ThrusterGroup *g = v.group(THGROUP_HOVER);
  if (!g) return false;
  for (const Thruster *t : g->thrusters)
    if (t->max0 > 0) return true;
  return false;
}

void set_hover_level(Vessel &v, double level) {
  ThrusterGroup *g = v.group(THGROUP_HOVER);
  if (!g) return;
  // Clamped here, so callers such as hold_climb may pass a level outside 0 to 1.
  for (Thruster *t : g->thrusters) t->level = std::max(0.0, std::min(1.0, level));
}

double hover_level(const Vessel &v) {
  const ThrusterGroup *g = v.group(THGROUP_HOVER);
  return g ? group_level(*g) : 0.0;
}

FlightPlan::FlightPlan(std::vector<Action> actions, std::string default_target)
    : actions_(std::move(actions)), default_target_(std::move(default_target)) {}

// A climb hold never ends by itself: the plan is done once every action has fired and the timed
// inputs have run out.
bool FlightPlan::done() const { return ended_ || (next_ >= actions_.size() && ramps_.empty() && holds_.empty()); }

// Drops the vessel's ramp and climb hold but leaves its thruster levels as they are. Called before
// a new ramp or climb is added, it keeps at most one of them driving a vessel's hover group.
void FlightPlan::release_hover(const std::string &vessel) {
  ramps_.erase(std::remove_if(ramps_.begin(), ramps_.end(), [&](const Ramp &r) { return r.vessel == vessel; }),
               ramps_.end());
  climbs_.erase(std::remove_if(climbs_.begin(), climbs_.end(), [&](const Climb &c) { return c.vessel == vessel; }),
                climbs_.end());
}

Vessel &FlightPlan::target(World &w, const Action &a) const {
  const std::string &name = a.target.empty() ? default_target_ : a.target;
  Vessel *v = w.find_vessel(name);
  if (!v) throw PlanError(std::string("line ") + std::to_string(a.line) + ": '" + a.text + "': vessel '" + name +
                          "' no longer exists");
  return *v;
}

namespace {

// Simulated time is a sum of steps: ten steps of 0.1 s fall short of 1 s by a rounding error,
// which must not delay an action by a whole frame.
const double kTimeTolerance = 1e-6;   // [s]

bool compare(double x, Compare c, double y) {
  switch (c) {
    case Compare::kLess: return x < y;
    case Compare::kLessEq: return x <= y;
    case Compare::kGreater: return x > y;
    case Compare::kGreaterEq: return x >= y;
  }
  return false;
}

}  // namespace

bool FlightPlan::due(World &w, const Action &a) const {
  const Trigger &tr = a.trigger;
  switch (tr.kind) {
    // These three triggers return before the vessel lookup below, so they can wait while the
    // action's vessel does not exist. The others throw PlanError in that case.
    case Trigger::kAt: return w.simt >= tr.value - kTimeTolerance;
    // Counted from when the previous action actually fired, not from when it was due: fired at 12
    // s, a value of 3 makes this one due at 15 s.
    case Trigger::kAfter: return w.simt >= last_fired_ + tr.value - kTimeTolerance;
    case Trigger::kExists: return w.find_vessel(tr.vessel) != nullptr;
    default: break;
  }
  const Vessel &v = target(w, a);
  switch (tr.kind) {
    case Trigger::kContact: return ground_contact(v);
    case Trigger::kLanded: return v.landed;
    case Trigger::kAirborne: return !ground_contact(v);
    case Trigger::kRotorReady: return rotor_ready(v);
    case Trigger::kEngine: return engine_running(v) == tr.on;
    case Trigger::kCompare: {
      // Simulated time is the default, kept when the quantity is none of the three below.
      double x = w.simt;
      if (tr.quantity == Quantity::kAltitude) x = altitude(v);
      else if (tr.quantity == Quantity::kAirspeed) x = airspeed(v);
      else if (tr.quantity == Quantity::kVerticalSpeed) x = vertical_speed(v);
      return compare(x, tr.compare, tr.value);
    }
    default: return false;
  }
}

double FlightPlan::next_time() const {
  const Action *a = ended_ ? nullptr : pending();
  // This can lie in the past, when an earlier action held the plan up beyond it.
  if (a && a->trigger.kind == Trigger::kAt) return a->trigger.value;
  if (a && a->trigger.kind == Trigger::kAfter) return last_fired_ + a->trigger.value;
  // WHEN TIME >= t reads the same as AT t (and > t one frame later, as it says)
  const bool rising = a && (a->trigger.compare == Compare::kGreater || a->trigger.compare == Compare::kGreaterEq);
  if (a && a->trigger.kind == Trigger::kCompare && a->trigger.quantity == Quantity::kTime && rising)
    return a->trigger.value;
  return std::numeric_limits<double>::infinity();
}

void FlightPlan::fire(World &w, const Action &a) {
  switch (a.kind) {
    case Action::kKey: {
      // a buffered key event: the press, then its release, both to the focus vessel
      Vessel &v = target(w, a);
      Vessel *focus = w.focus;
      // key_event takes no vessel, so the focus is moved to the target for the two events.
      w.focus = &v;
      w.key_event(a.key, true);
      w.key_event(a.key, false);
      if (w.find_vessel(focus ? focus->name : std::string())) w.focus = focus;
      break;
    }
    case Action::kHover: {
      Vessel &v = target(w, a);
      v.input.hover_rate = 0.0;
      release_hover(v.name);
      // A ramp starts from the level the thrusters have now. Without a duration the level is set
      // once and not applied again.
      if (a.duration > 0) ramps_.push_back({v.name, hover_level(v), a.value, w.simt, w.simt + a.duration});
      else set_hover_level(v, a.value);
      break;
    }
    case Action::kClimb: {
      Vessel &v = target(w, a);
      v.input.hover_rate = 0.0;
      release_hover(v.name);
      climbs_.push_back({v.name, a.value});
      break;
    }
    case Action::kAttitude:
    case Action::kElevator: {
      Vessel &v = target(w, a);
      if (a.kind == Action::kAttitude) v.input.attitude[a.axis] = a.value;
      else v.input.elevator = a.value;
      // a newer input on the same control replaces the one still held
      holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                  [&](const Hold &h) { return h.vessel == v.name && h.kind == a.kind && h.axis == a.axis; }),
                   holds_.end());
      holds_.push_back({v.name, a.kind, a.axis, w.simt + a.duration});
      break;
    }
    case Action::kNavmode: {
      Vessel &v = target(w, a);
      // An altitude of zero or more selects this call; a negative one leaves the choice to
      // navmode.
      if (a.on && a.hold_altitude >= 0) engage_hold_altitude(v, a.hold_altitude);
      else if (a.on) engage_navmode(v, a.navmode);
      else disengage_navmode(v, a.navmode);
      // the hold-altitude autopilot takes the hover control from the pilot
      if (a.on && a.navmode == NAVMODE_HOLDALT) release_hover(v.name);
      break;
    }
    case Action::kCamera: {
      Vessel &v = target(w, a);
      // Unlike a key action, this leaves the focus on the target.
      w.focus = &v;
      if (a.on) w.enter_cockpit();
      else w.leave_cockpit();
      break;
    }
    case Action::kTimeAccel: w.set_time_accel(a.value); break;
    case Action::kEnd: ended_ = true; break;
  }
}

namespace {

const double kClimbGain = 0.8;          // vertical acceleration per m/s of speed error [1/s]
const double kClimbIntegralGain = 0.1;  // [1/s^2]
const double kClimbIntegralLimit = 20;  // [m]

}  // namespace

// Feedback on vertical speed: gravity plus terms for the speed error and its integral give the
// wanted upward acceleration, which is turned into a hover level. The returns before the end leave
// both level and integral unchanged.
void FlightPlan::hold_climb(World &w, Vessel &v, Climb &c) {
  ThrusterGroup *g = v.group(THGROUP_HOVER);
  if (!g) return;
  double thrust = 0;
  for (const Thruster *t : g->thrusters) thrust += t->max0 * t->dir.y();
  const Vec3 up = v.pos.normalized();
  const double lift_share = (v.rot * Vec3::UnitY()).dot(up);   // of the thrust that points up
  if (thrust <= 0 || lift_share <= 0.1) return;                 // nothing the hover control can do
  const double error = c.rate - vertical_speed(v);
  // Frozen while landed, so waiting on the ground builds up no correction. The limit of 20 m caps
  // this term at 2 m/s^2.
  if (!v.landed) c.integral = std::max(-kClimbIntegralLimit, std::min(kClimbIntegralLimit, c.integral + error * w.step_length()));
  const double r = v.pos.norm();
  const double gravity = w.planet.mu / (r * r);
  const double accel = gravity + kClimbGain * error + kClimbIntegralGain * c.integral;
  // With gravity 9.81, an error of 2 m/s and an integral of 5 m, accel is 9.81 + 1.6 + 0.5 =
  // 11.91. For 1000 kg, 20000 N and an upright vessel the level is 0.5955; tilting lowers
  // lift_share and raises it.
  set_hover_level(v, v.mass() * accel / (thrust * lift_share));
}

void FlightPlan::apply_lasting(World &w) {
  for (auto it = climbs_.begin(); it != climbs_.end();) {
    Vessel *v = w.find_vessel(it->vessel);
    if (!v) {
      it = climbs_.erase(it);
      continue;
    }
    hold_climb(w, *v, *it);
    ++it;
  }
  for (auto it = ramps_.begin(); it != ramps_.end();) {
    Vessel *v = w.find_vessel(it->vessel);
    // A vanished vessel ends its lasting inputs quietly, while an action aimed at one throws.
    if (!v) {
      it = ramps_.erase(it);
      continue;
    }
    // t1 is greater than t0 because fire adds a ramp only for a positive duration. From 0.2 to 0.8
    // over 4 s, one second in gives f = 0.25 and level 0.35.
    const double f = std::min(1.0, (w.simt - it->t0) / (it->t1 - it->t0));
    set_hover_level(*v, it->from + f * (it->to - it->from));
    it = f >= 1.0 ? ramps_.erase(it) : it + 1;
  }
  for (auto it = holds_.begin(); it != holds_.end();) {
    Vessel *v = w.find_vessel(it->vessel);
    if (v && w.simt < it->until) {
      ++it;
      continue;
    }
    // The input was set once when the action fired; expiry returns it to neutral.
    if (v && it->kind == Action::kAttitude) v->input.attitude[it->axis] = 0.0;
    if (v && it->kind == Action::kElevator) v->input.elevator = 0.0;
    it = holds_.erase(it);
  }
}

void FlightPlan::perform(World &w, const Action &a) {
  fire(w, a);
  // A pending AFTER now counts from this action, though the plan's position does not move.
  last_fired_ = w.simt;
}

void FlightPlan::update(World &w, const std::function<void(const Action &)> &fired) {
  while (!ended_ && next_ < actions_.size() && due(w, actions_[next_])) {
    const Action &a = actions_[next_];
    fire(w, a);
    ++next_;
    last_fired_ = w.simt;
    if (fired) fired(a);
  }
  // Runs after the firing loop, so an input begun in this frame is applied in it, and still runs
  // once the plan has ended.
  apply_lasting(w);
}

}  // namespace scenario
}  // namespace sim
