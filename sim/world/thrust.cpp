#include "sim/world/thrust.h"

#include <algorithm>

namespace sim {

void add_thrust(Vessel &v, double dt, Loads &loads) {
  for (const auto &tp : v.thrusters) {
    Thruster &t = *tp;
    if (t.level <= 0.0 || t.max0 <= 0.0 || !t.res || t.res->mass <= 0.0) continue;
    double thrust = t.level * t.max0;
    // A non-positive specific impulse is taken as a thruster that burns nothing.
    const double isp = t.isp0 * t.res->efficiency;
    if (isp > 0.0) {
      const double burn = thrust / isp * dt;
      if (burn > t.res->mass) {
        thrust *= t.res->mass / burn;
        t.res->mass = 0.0;
      } else {
        t.res->mass -= burn;
      }
    }
    const Vec3 f = t.dir * thrust;
    loads.force += f;
    loads.thrust += f;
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

}  // namespace sim
