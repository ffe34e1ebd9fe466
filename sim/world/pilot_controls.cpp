/*
 * Turns pilot input and navigation mode requests into state on the vessel. Attitude input becomes
 * signed axis commands, which are split over opposing thruster groups, while hover input ramps the
 * levels already there. Modes are bits in v.navmodes; hold altitude also keeps a target, an
 * integral and an armed flag in v.memory.
 */
#include "sim/world/pilot_controls.h"

#include <algorithm>

#include "sim/world/aerodynamics.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace {

const int kNavmodes[] = {NAVMODE_KILLROT, NAVMODE_HLEVEL, NAVMODE_HOLDALT};

bool known(int mode) { return std::find(std::begin(kNavmodes), std::end(kNavmodes), mode) != std::end(kNavmodes); }

void set_group(Vessel &v, THGROUP_TYPE type, double level) {
  if (ThrusterGroup *g = v.group(type))
    for (Thruster *t : g->thrusters) t->level = level;
}


}  // namespace

void hold_hover_key(Vessel &v, int direction) {
  v.input.hover_rate = direction > 0 ? kHoverKeyRate : direction < 0 ? -kHoverKeyRate : 0.0;
}

void engage_navmode(Vessel &v, int mode) {
  if (!known(mode)) return;
  // Only the change from off to on takes the present altitude and clears the integral, so engaging
  // again keeps an earlier target.
  if (mode == NAVMODE_HOLDALT && !navmode_on(v, mode)) {
    v.memory.holdalt_armed = true;
    v.memory.holdalt_target = altitude(v);
    v.memory.holdalt_integral = 0.0;
  }
  v.navmodes |= 1u << mode;
}

void engage_hold_altitude(Vessel &v, double target) {
  engage_navmode(v, NAVMODE_HOLDALT);
  // Set after engaging, which from off would overwrite it with the present altitude.
  v.memory.holdalt_target = target;
}

void disengage_navmode(Vessel &v, int mode) {
  if (!known(mode)) return;
  v.navmodes &= ~(1u << mode);
  if (mode == NAVMODE_HOLDALT) v.memory.holdalt_armed = false;
}

void toggle_navmode(Vessel &v, int mode) {
  if (navmode_on(v, mode)) disengage_navmode(v, mode);
  else engage_navmode(v, mode);
}

bool navmode_on(const Vessel &v, int mode) { return mode >= 0 && mode < 32 && ((v.navmodes >> mode) & 1u); }

AxisCommand pilot_axis_command(const Vessel &v) {
  AxisCommand c;
  c.u[0] = -v.input.attitude[0];   // pitch up turns about -x
  c.u[1] = -v.input.attitude[1];   // yaw left turns about -y
  c.u[2] = v.input.attitude[2];    // bank left turns about +z
  return c;
}

void set_attitude_levels(Vessel &v, const AxisCommand &c) {
  for (int i = 0; i < 3; ++i) {
    const double u = std::max(-1.0, std::min(1.0, c.u[i]));
    // Both groups are written, so the opposing one shuts off: u = -0.4 gives 0 here and 0.4 below.
    set_group(v, kTurnPositive[i], u > 0.0 ? u : 0.0);
    set_group(v, kTurnNegative[i], u < 0.0 ? -u : 0.0);
  }
}

// Each thruster moves from its own level: at rate 0.2 and dt 0.5, 0.3 becomes 0.4 and 0.95 stops
// at 1.
void apply_hover_input(Vessel &v, double dt) {
  if (v.input.hover_rate == 0.0) return;
  if (ThrusterGroup *g = v.group(THGROUP_HOVER))
    for (Thruster *t : g->thrusters) t->level = std::max(0.0, std::min(1.0, t->level + v.input.hover_rate * dt));
}

void animate_control_surfaces(Vessel &v) {
  for (const ControlSurface &cs : v.control_surfaces)
    if (cs.anim < v.animations.size()) v.animations[cs.anim].state = 0.5 + 0.5 * control_deflection(v, cs);
}

}  // namespace sim
