#include "sim/world/aerodynamics.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Lift direction of an airfoil: in the airfoil's plane, normal to the flow, turned from the
// direction of motion towards +y (vertical airfoil) or +x (horizontal airfoil). Zero when the flow
// has no component in that plane.
Vec3 lift_direction(const Vec3 &va, AIRFOIL_ORIENTATION o) {
  if (o == LIFT_VERTICAL) {
    const double n = std::hypot(va.y(), va.z());
    return n > 0.0 ? Vec3(0.0, va.z() / n, -va.y() / n) : Vec3::Zero();
  }
  const double n = std::hypot(va.x(), va.z());
  return n > 0.0 ? Vec3(va.z() / n, 0.0, -va.x() / n) : Vec3::Zero();
}

}  // namespace

Airflow airflow(const Vessel &v, const AirState &air) {
  Airflow f;
  f.density = air.density;
  if (v.landed || air.density <= 0.0) return f;
  f.v = v.rot.transpose() * v.vel;
  f.speed = f.v.norm();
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

void add_aerodynamics(const Vessel &v, const Airflow &flow, const Vec3 &inertia, Loads &loads) {
  if (flow.q <= 0.0) return;
  const Vec3 &va = flow.v;
  const Vec3 along = va / flow.speed;     // direction of motion through the air
  const double q = flow.q;
  const double aoa = std::atan2(-va.y(), va.z());
  const double slip = std::atan2(-va.x(), va.z());

  bool trim_surface = false;
  for (const ControlSurface &cs : v.control_surfaces) trim_surface |= cs.type == AIRCTRL_ELEVATORTRIM;

  bool trimmed = trim_surface;
  for (const Airfoil &af : v.airfoils) {
    if (!af.cf) continue;
    const bool vertical = af.orientation == LIFT_VERTICAL;
    const double re = flow.density * flow.speed * af.chord / kAirViscosity;
    double cl = 0.0, cm = 0.0, cd = 0.0;
    af.cf(vertical ? aoa : slip, flow.mach, re, &cl, &cm, &cd);
    const double qs = q * af.area;
    const Vec3 lift = lift_direction(va, af.orientation) * (qs * cl);
    const double drag = qs * cd;
    loads.force += lift;
    loads.drag += drag;
    loads.torque += af.ref.cross(lift - along * drag);
    // Positive moment coefficients turn the nose towards the airfoil's lift side: up for the
    // vertical airfoil (a rotation about -x), right for the horizontal one (about +y).
    if (vertical) {
      // Without a trim surface, pitch trim shifts the first vertical airfoil's moment coefficient.
      if (!trimmed) cm += v.input.trim * v.trim_scale;
      trimmed = true;
      loads.torque.x() -= cm * qs * af.chord;
    } else {
      loads.torque.y() += cm * qs * af.chord;
    }
  }

  for (const ControlSurface &cs : v.control_surfaces) {
    const double d = control_deflection(v, cs);
    if (d == 0.0) continue;
    int axis = cs.axis;
    if (axis == AIRCTRL_AXIS_AUTO) axis = cs.type == AIRCTRL_RUDDER ? AIRCTRL_AXIS_YPOS : AIRCTRL_AXIS_XPOS;
    // A surface hinged about x pushes normal to the flow in the y-z plane, one hinged about y in
    // the x-z plane. On the positive axis a positive deflection pushes towards -y (or -x), which
    // behind the centre of mass turns the nose up (or right).
    const bool about_x = axis == AIRCTRL_AXIS_XPOS || axis == AIRCTRL_AXIS_XNEG;
    const bool positive = axis == AIRCTRL_AXIS_XPOS || axis == AIRCTRL_AXIS_YPOS;
    const Vec3 n = lift_direction(va, about_x ? LIFT_VERTICAL : LIFT_HORIZONTAL);
    const Vec3 f = n * (-(positive ? 1.0 : -1.0) * d * q * cs.area * cs.dCl);
    loads.force += f;
    loads.torque += cs.ref.cross(f);
  }

  // Drag over the cross sections, each axis weighted by the square of the flow's share along it.
  const double cw_z = along.z() > 0.0 ? v.cw[0] : v.cw[1];
  loads.drag += q * (v.cw[2] * v.cross_sections.x() * along.x() * along.x() +
                     v.cw[3] * v.cross_sections.y() * along.y() * along.y() +
                     cw_z * v.cross_sections.z() * along.z() * along.z());

  // The host's stability terms, as angular accelerations per pascal of dynamic pressure: the
  // pitch term turns the nose into the airflow (nose down for a positive angle of attack), the
  // bank term rolls away from the sideslip (right when slipping left).
  loads.torque.x() += v.pitch_moment_scale * q * std::sin(aoa) * inertia.x();
  loads.torque.z() -= v.bank_moment_scale * q * std::sin(slip) * inertia.z();
}

}  // namespace sim
