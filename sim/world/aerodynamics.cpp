#include "sim/world/aerodynamics.h"

#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"
#include "sim/world/rigid_body.h"
#include "sim/world/world.h"

namespace sim {
namespace {

// Lift direction of an airfoil: in the airfoil's plane, normal to the flow, turned from the
// direction of motion towards +y (vertical airfoil) or +x (horizontal airfoil). Zero when the flow
// has no component in that plane. Inline: each airfoil of every step asks it, and a call would
// cost as much as its arithmetic.
inline __attribute__((always_inline)) Vec3 lift_direction(const Vec3 &va, AIRFOIL_ORIENTATION o) {
  if (o == LIFT_VERTICAL) {
    const double n = std::hypot(va.y(), va.z());
    return n > 0.0 ? Vec3(0.0, va.z() / n, -va.y() / n) : Vec3::Zero();
  }
  const double n = std::hypot(va.x(), va.z());
  return n > 0.0 ? Vec3(va.z() / n, 0.0, -va.x() / n) : Vec3::Zero();
}

// A force at `ref` against the direction of motion: its magnitude joins the drag the integrator
// applies, its lever arm turns the vessel.
void add_drag_at(const Vec3 &ref, const Vec3 &along, double drag, Loads &loads) {
  loads.drag += drag;
  loads.torque += ref.cross(-along * drag);
}

// Damping torque -c_j w_j with each c_j capped at I_j / dt, so that held over the step it can stop
// a spin but never reverse it. As in the simulator, w is the turn against the stars, not against
// the air turning with the planet: a helicopter left to itself in the air slowly stops turning
// with the planet, which shows as a bank of 0.003 degrees a second at 41.9 degrees facing north
// (the recorded flights bank so from lift-off on).
void add_damping(const Vessel &v, const Vec3 &c, double mass, double dt, Loads &loads) {
  const Vec3 inert = inertia(v, mass);
  const Vec3 w = inertial_rate(v.rot, v.omega, planet_spin(v.world.planet.rotation_period));
  for (int j = 0; j < 3; ++j) loads.torque[j] -= std::min(std::max(0.0, c[j]), inert[j] / dt) * w[j];
}

void add_airfoils(const Vessel &v, const Airflow &flow, Loads &loads) {
  const Vec3 &va = flow.v;
  const Vec3 along = va / flow.speed;   // direction of motion through the air
  const double aoa = flow.aoa;
  const double slip = std::atan2(-va.x(), va.z());
  for (const Airfoil &af : v.airfoils) {
    if (!af.cf) continue;
    const bool vertical = af.orientation == LIFT_VERTICAL;
    const double re = flow.density * flow.speed * af.chord / kAirViscosity;
    double cl = 0.0, cm = 0.0, cd = 0.0;
    af.cf(vertical ? aoa : slip, flow.mach, re, &cl, &cm, &cd);
    const double qs = flow.q * af.area;
    const Vec3 lift = lift_direction(va, af.orientation) * (qs * cl);
    loads.force += lift;
    loads.torque += af.ref.cross(lift);
    add_drag_at(af.ref, along, qs * cd, loads);
    loads.torque[vertical ? 0 : 1] += cm * qs * af.chord;
  }
}

void add_control_surfaces(const Vessel &v, const Airflow &flow, Loads &loads) {
  const Vec3 &va = flow.v;
  const Vec3 along = va / flow.speed;
  for (const ControlSurface &cs : v.control_surfaces) {
    const double d = control_deflection(v, cs);
    if (d == 0.0) continue;
    int axis = cs.axis;
    if (axis == AIRCTRL_AXIS_AUTO) axis = cs.type == AIRCTRL_RUDDER ? AIRCTRL_AXIS_YPOS : AIRCTRL_AXIS_XPOS;
    // A surface hinged about x pushes normal to the flow in the y-z plane, one hinged about y in
    // the x-z plane. On the positive axis a positive deflection pushes towards -y (or -x), which
    // behind the centre of mass turns the nose up (or right).
    const bool about_x = axis == AIRCTRL_AXIS_XPOS || axis == AIRCTRL_AXIS_XNEG;
    const double level = axis == AIRCTRL_AXIS_XPOS || axis == AIRCTRL_AXIS_YPOS ? d : -d;
    const Vec3 n = lift_direction(va, about_x ? LIFT_VERTICAL : LIFT_HORIZONTAL);
    const Vec3 f = n * (-level * cs.area * flow.q * cs.dCl);
    loads.force += f;
    loads.torque += cs.ref.cross(f);
    add_drag_at(cs.ref, along, std::abs(level) * cs.area * flow.q, loads);
  }
}

// The airfoil model: airfoils and control surfaces, damped by -0.5 rho (|v| + 30)^2 csy rdrag_j w_j
// on each axis.
void airfoil_model(const Vessel &v, const Airflow &flow, double mass, double dt, Loads &loads) {
  if (flow.q > 0.0) {
    add_airfoils(v, flow, loads);
    add_control_surfaces(v, flow, loads);
  }
  const double s = flow.speed + kDampingSpeed;
  add_damping(v, v.rot_drag * (0.5 * flow.density * s * s * v.cross_sections.y()), mass, dt, loads);
}

// The model of a vessel without airfoils, with f = size x mass x density: drag along the airflow
// q (0.5 cw_x cs_x |u_x| + 0.5 cw_y cs_y |u_y| + 0.5 cw_z cs_z |u_z|), u the unit airflow and cw_z
// the forward coefficient whichever way the flow runs; pitch moment -f |v| cs_y sin(aoa - trim)
// pitch_scale and yaw moment -f |v| cs_x sin(beta) yaw_scale, with aoa = atan2(-v_y, v_z) and
// beta = atan2(v_x, v_z); rotational drag -f rdrag_j w_j. The trim angle is the pilot's trim input
// times the trim scale.
void body_model(const Vessel &v, const Airflow &flow, double mass, double dt, Loads &loads) {
  const double f = v.size * mass * flow.density;
  if (flow.q > 0.0) {
    const Vec3 &va = flow.v;
    const Vec3 u = va / flow.speed;
    const Vec3 &cs = v.cross_sections;
    loads.drag += flow.q * 0.5 *
                  (v.cw[2] * cs.x() * std::abs(u.x()) + v.cw[3] * cs.y() * std::abs(u.y()) +
                   v.cw[0] * cs.z() * std::abs(u.z()));
    const double aoa = flow.aoa;
    const double beta = std::atan2(va.x(), va.z());
    const double trim = v.input.trim * v.trim_scale;
    loads.torque.x() -= f * flow.speed * cs.y() * std::sin(aoa - trim) * v.pitch_moment_scale;
    loads.torque.y() -= f * flow.speed * cs.x() * std::sin(beta) * v.yaw_moment_scale;
  }
  add_damping(v, v.rot_drag * f, mass, dt, loads);
}

}  // namespace

Airflow airflow(const Vessel &v, const AirState &air) {
  Airflow f;
  if (v.landed || air.density <= 0.0) return f;
  f.density = air.density;
  f.v = kept_airspeed_vector(v);
  f.speed = kept_airspeed(v);
  f.aoa = kept_angle_of_attack(v);
  f.q = 0.5 * air.density * f.speed * f.speed;
  f.mach = f.speed / air.speed_of_sound;
  return f;
}

double control_deflection(const Vessel &v, const ControlSurface &cs) {
  double d = 0.0;
  if (cs.type == AIRCTRL_ELEVATOR) d = v.input.elevator;
  else if (cs.type == AIRCTRL_ELEVATORTRIM) d = v.input.trim;
  return std::max(-1.0, std::min(1.0, d));
}

void add_aerodynamics(const Vessel &v, const Airflow &flow, double mass, double dt, Loads &loads) {
  if (flow.density <= 0.0 || !(dt > 0.0)) return;
  if (v.airfoils.empty()) body_model(v, flow, mass, dt, loads);
  else airfoil_model(v, flow, mass, dt, loads);
}

}  // namespace sim
