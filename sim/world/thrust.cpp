#include "sim/world/thrust.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sim {
namespace {

bool is_plus_zero(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits == 0;
}

}  // namespace

double pressure_share(const Thruster &t, double p) {
  if (!(t.isp_ref > 0.0) || !(t.isp0 > 0.0) || !(t.p_ref > 0.0)) return 1.0;
  return std::max(0.0, 1.0 - p * (t.isp0 - t.isp_ref) / (t.p_ref * t.isp0));
}

// The sums are kept in locals: written through `loads` they would be stored and read back
// around every write of a resource's mass, which the compiler must assume may alias them.
void add_thrust(Vessel &v, double p, double dt, Loads &loads) {
  Vec3 force = loads.force, torque = loads.torque;
  for (const auto &tp : v.thrusters) {
    Thruster &t = *tp;
    // Most thrusters of a step are idle at level +0: nothing pushes or burns, and an empty
    // resource would set the very level they have. Told apart by the bits, so that a level of -0
    // is still set to +0 below.
    if (is_plus_zero(t.level)) continue;
    Propellant *res = t.res;
    if (!res) continue;
    if (res->mass <= 0.0) t.level = 0.0;
    const double level = t.level;
    if (level <= 0.0 || t.max0 <= 0.0) continue;
    const double vacuum = level * t.max0;
    double share = 1.0;   // of the step's impulse the propellant allows
    const double isp = t.isp0 * res->efficiency;
    if (isp > 0.0) {
      const double burn = vacuum / isp * dt;
      if (burn > res->mass) {
        share = res->mass / burn;
        res->mass = 0.0;
      } else {
        res->mass -= burn;
      }
    }
    const Vec3 f = t.dir * (vacuum * pressure_share(t, p) * share);
    force += f;
    torque += t.pos.cross(f);
  }
  loads.force = force;
  loads.torque = torque;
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

double group_level(const ThrusterGroup &g) {
  if (g.thrusters.empty()) return 0.0;
  double sum = 0.0;
  for (const Thruster *t : g.thrusters) sum += t->level;
  return sum / static_cast<double>(g.thrusters.size());
}

}  // namespace sim
