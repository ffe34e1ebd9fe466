#include "sim/world/thrust.h"

#include <algorithm>

namespace sim {

double pressure_share(const Thruster &t, double p) {
  if (!(t.isp_ref > 0.0) || !(t.isp0 > 0.0) || !(t.p_ref > 0.0)) return 1.0;
  return std::max(0.0, 1.0 - p * (t.isp0 - t.isp_ref) / (t.p_ref * t.isp0));
}

void add_thrust(Vessel &v, double p, double dt, Loads &loads) {
  for (const auto &tp : v.thrusters) {
    Thruster &t = *tp;
    if (!t.res) continue;
    if (t.res->mass <= 0.0) t.level = 0.0;
    if (t.level <= 0.0 || t.max0 <= 0.0) continue;
    const double vacuum = t.level * t.max0;
    double share = 1.0;   // of the step's impulse the propellant allows
    const double isp = t.isp0 * t.res->efficiency;
    if (isp > 0.0) {
      const double burn = vacuum / isp * dt;
      if (burn > t.res->mass) {
        share = t.res->mass / burn;
        t.res->mass = 0.0;
      } else {
        t.res->mass -= burn;
      }
    }
    const Vec3 f = t.dir * (vacuum * pressure_share(t, p) * share);
    loads.force += f;
    loads.torque += t.pos.cross(f);
  }
}

void group_capacity(const ThrusterGroup &g, Vec3 &force, Vec3 &torque) {
  force.setZero();
  torque.setZero();
  for (const Thruster *t : g.thrusters) {
    if (t->max0 <= 0.0 || !t->res || t->res->mass <= 0.0) continue;
    const Vec3 f = t->dir * t->max0;
    force += f;
    torque += t->pos.cross(f);
  }
}

double group_torque(const ThrusterGroup &g, int axis) {
  // the component of r x F as the cross product forms it
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  double torque = 0.0;
  for (const Thruster *t : g.thrusters) {
    if (t->max0 <= 0.0 || !t->res || t->res->mass <= 0.0) continue;
    const double fa = t->dir[a] * t->max0, fb = t->dir[b] * t->max0;
    torque += t->pos[a] * fb - t->pos[b] * fa;
  }
  return torque;
}

double group_level(const ThrusterGroup &g) {
  if (g.thrusters.empty()) return 0.0;
  double sum = 0.0;
  for (const Thruster *t : g.thrusters) sum += t->level;
  return sum / static_cast<double>(g.thrusters.size());
}

}  // namespace sim
