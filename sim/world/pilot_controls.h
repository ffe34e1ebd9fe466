// The pilot's controls as the host applies them each frame: the hover level ramp, the attitude
// thruster groups, the elevator and its animation, and engaging the navigation modes.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

const double kHoverKeyRate = 0.2;   // hover level change per simulated second while a key is held

// The pilot holds a hover key: +1 raises the hover level, -1 lowers it, 0 releases the key.
void hold_hover_key(Vessel &v, int direction);

// Navigation modes (NAVMODE_KILLROT, NAVMODE_HLEVEL, NAVMODE_HOLDALT). Engaging hold altitude
// holds the altitude of that moment. Unknown modes are ignored.
void engage_navmode(Vessel &v, int mode);
// Engages hold altitude (or keeps it on) with a target altitude [m] to climb or descend to.
void engage_hold_altitude(Vessel &v, double target);
void disengage_navmode(Vessel &v, int mode);
void toggle_navmode(Vessel &v, int mode);
bool navmode_on(const Vessel &v, int mode);

// Per-axis attitude commands, -1..1, about the vessel's x, y and z axes: positive fires the group
// that turns the vessel the positive way about that axis (pitch down, yaw right, bank left).
// The attitude groups that turn the vessel the negative and the positive way about x, y and z.
inline constexpr THGROUP_TYPE kTurnNegative[3] = {THGROUP_ATT_PITCHUP, THGROUP_ATT_YAWLEFT, THGROUP_ATT_BANKRIGHT};
inline constexpr THGROUP_TYPE kTurnPositive[3] = {THGROUP_ATT_PITCHDOWN, THGROUP_ATT_YAWRIGHT, THGROUP_ATT_BANKLEFT};

struct AxisCommand {
  double u[3] = {0.0, 0.0, 0.0};
};

// The pilot's attitude inputs (pitch up, yaw left, bank left) as axis commands.
AxisCommand pilot_axis_command(const Vessel &v);

// Sets the six attitude groups' levels from axis commands, clamped to -1..1.
void set_attitude_levels(Vessel &v, const AxisCommand &c);

// Raises or lowers every hover thruster's level by the pilot's hover rate over `dt`, clamped to
// 0..1; with no hover key held the levels stay as the module left them.
void apply_hover_input(Vessel &v, double dt);

// Moves each control surface's animation with its deflection: 0.5 neutral, 0 and 1 at full.
void animate_control_surfaces(Vessel &v);

}  // namespace sim
