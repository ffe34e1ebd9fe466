// Thrusters: force and torque of every thruster at its level, and the propellant they burn.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

// Share of a thruster's vacuum thrust it gives at ambient pressure `p` [Pa]: with a reference
// specific impulse isp_ref > 0 the thrust falls linearly with pressure, reaching isp_ref / isp0
// of the vacuum figure at p_ref, and never below zero; without one it is the vacuum thrust.
double pressure_share(const Thruster &t, double p);

// Adds the thrust of a whole step of `dt` seconds at ambient pressure `p` (level x maximum x
// pressure share, along the thruster's direction at its position) and burns the step's
// propellant at the vacuum thrust / (efficiency x isp0). A thruster whose resource is empty gets
// level 0; one without a resource gives nothing; one with isp0 <= 0 pushes and burns nothing. One
// whose resource runs dry within the step gives the part of the step's impulse the remaining
// propellant allows.
void add_thrust(Vessel &v, double p, double dt, Loads &loads);

// Force and torque of a thruster group at full level, vessel frame, counting only thrusters that
// have propellant.
void group_capacity(const ThrusterGroup &g, Vec3 &force, Vec3 &torque);
// group_capacity's force alone, the same number bit for bit (inline: hold altitude asks it every
// step).
inline Vec3 group_force(const ThrusterGroup &g) {
  Vec3 force = Vec3::Zero();
  for (const Thruster *t : g.thrusters) {
    if (t->max0 <= 0.0 || !t->res || t->res->mass <= 0.0) continue;
    force += t->dir * t->max0;
  }
  return force;
}
// Component `axis` (0..2) of group_capacity's torque, worked out alone: the same number, bit for
// bit, for a caller that needs one axis only. Inline: the autopilots ask it for a fixed axis
// every frame, and with the axis known the components it reads are known too.
inline double group_torque(const ThrusterGroup &g, int axis) {
  // the component of r x F as the cross product forms it
  const int a = axis == 2 ? 0 : axis + 1, b = axis == 0 ? 2 : axis - 1;
  double torque = 0.0;
  for (const Thruster *t : g.thrusters) {
    if (t->max0 <= 0.0 || !t->res || t->res->mass <= 0.0) continue;
    const double fa = t->dir[a] * t->max0, fb = t->dir[b] * t->max0;
    torque += t->pos[a] * fb - t->pos[b] * fa;
  }
  return torque;
}

// The level a group reads as: the mean of its members' levels (0 for an empty group).
double group_level(const ThrusterGroup &g);

}  // namespace sim
