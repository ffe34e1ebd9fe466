#include "sim/cli/fly/pilot.h"

#include <algorithm>
#include <cmath>

#include "sim/scenario/flight_plan.h"
#include "sim/scenario/plan_line.h"
#include "sim/world/pilot_controls.h"

namespace sim {
namespace fly {
namespace {

// The host's range of time acceleration.
const double kMinTimeAccel = 0.1;
const double kMaxTimeAccel = 100000.0;

scenario::Action at(const World &w, scenario::Action::Kind kind) {
  scenario::Action a;
  a.trigger.kind = scenario::Trigger::kAt;
  a.trigger.value = w.simt;
  a.kind = kind;
  return a;
}

scenario::Action navmode(const World &w, const Vessel &v, int mode) {
  scenario::Action a = at(w, scenario::Action::kNavmode);
  a.navmode = mode;
  a.on = !navmode_on(v, mode);
  return a;
}

scenario::Action hover(const World &w, int step) {
  scenario::Action a = at(w, scenario::Action::kHover);
  a.value = std::max(0, std::min(kHoverSteps, step)) / static_cast<double>(kHoverSteps);
  return a;
}

// The step of a hover level, the level between two steps (the engine's idle level, an
// autopilot's) counting as the one below it.
int hover_step(double level) {
  const double kSlack = 1e-9;   // a level written as a step and read back lands on that step
  return static_cast<int>(std::floor(level * kHoverSteps + kSlack));
}

}  // namespace

scenario::Action Pilot::attitude(int axis, double value, const World &w, double real_time) {
  Held &h = held_[axis];
  // a repeat comes while the input from the same key is still held
  const bool repeat = h.value == value && real_time <= h.until;
  const double hold = repeat ? kRepeatHold : kFirstPressHold;
  h.value = value;
  h.until = real_time + hold;
  scenario::Action a = at(w, scenario::Action::kAttitude);
  a.axis = axis;
  a.value = value;
  // the plan counts the input's duration in simulated time
  a.duration = hold * w.time_accel;
  return a;
}

std::optional<scenario::Action> Pilot::press(const KeyPress &key, const World &w, const Vessel &v, double real_time) {
  scenario::Action a;
  switch (key.command) {
    case Command::kNone: return std::nullopt;
    case Command::kPause: paused = !paused; return std::nullopt;
    case Command::kQuit: quit = true; return std::nullopt;
    case Command::kModuleKey:
      a = at(w, scenario::Action::kKey);
      a.key = scenario::key_code(key.module_key);
      break;
    case Command::kHoverUp: a = hover(w, hover_step(scenario::hover_level(v)) + 1); break;
    case Command::kHoverDown: {
      const int step = hover_step(scenario::hover_level(v));
      // from between two steps, down goes to the step below
      const bool on_step = scenario::hover_level(v) * kHoverSteps - step < 1e-9;
      a = hover(w, on_step ? step - 1 : step);
      break;
    }
    case Command::kHoverCut: a = hover(w, 0); break;
    case Command::kPitchUp: a = attitude(0, kAttitudeInput, w, real_time); break;
    case Command::kPitchDown: a = attitude(0, -kAttitudeInput, w, real_time); break;
    case Command::kYawLeft: a = attitude(1, kAttitudeInput, w, real_time); break;
    case Command::kYawRight: a = attitude(1, -kAttitudeInput, w, real_time); break;
    case Command::kBankLeft: a = attitude(2, kAttitudeInput, w, real_time); break;
    case Command::kBankRight: a = attitude(2, -kAttitudeInput, w, real_time); break;
    case Command::kKillRotation: a = navmode(w, v, NAVMODE_KILLROT); break;
    case Command::kLevelHorizon: a = navmode(w, v, NAVMODE_HLEVEL); break;
    case Command::kHoldAltitude: a = navmode(w, v, NAVMODE_HOLDALT); break;
    case Command::kCamera:
      a = at(w, scenario::Action::kCamera);
      a.on = !w.camera_internal;
      break;
    case Command::kTimeFaster:
    case Command::kTimeSlower: {
      const double f = key.command == Command::kTimeFaster ? kTimeAccelFactor : 1.0 / kTimeAccelFactor;
      const double to = std::max(kMinTimeAccel, std::min(kMaxTimeAccel, w.time_accel * f));
      if (to == w.time_accel) return std::nullopt;
      a = at(w, scenario::Action::kTimeAccel);
      a.value = to;
      break;
    }
  }
  return a;
}

}  // namespace fly
}  // namespace sim
