#include "sim/scenario/state_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/world/world.h"

namespace sim {
namespace scenario {
namespace {

// The line of the first of `keys` the ship has, else the ship's own line.
int line_of(const Ship &ship, std::initializer_list<const char *> keys) {
  for (const char *k : keys) {
    auto it = ship.lines.find(k);
    if (it != ship.lines.end()) return it->second;
  }
  return ship.line;
}

std::string metres(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// How far the touchdown points reach from the centre of mass [m].
double touchdown_reach(const Vessel &v) {
  double r = 0;
  for (const Vec3 &p : v.touchdown) r = std::max(r, p.norm());
  return r;
}

}  // namespace

void check_initial_state(const Vessel &v, const Ship &ship, const std::string &file) {
  const std::string who = "ship '" + ship.name + "': ";
  const int pos_line = line_of(ship, {"RPOS", "ALT", "POS"});
  const int vel_line = line_of(ship, {"RVEL"});
  const int rot_line = line_of(ship, {"VROT"});
  if (!v.pos.allFinite() || !v.rot.allFinite())
    throw ScenarioError(file, pos_line, who + "the position or attitude is not a finite number");
  if (!v.vel.allFinite()) throw ScenarioError(file, vel_line, who + "the velocity is not a finite number");
  if (!v.omega.allFinite()) throw ScenarioError(file, rot_line, who + "the rotation is not a finite number");
  if (v.pos.stableNorm() > kMaxDistance)
    throw ScenarioError(file, pos_line, who + "the position lies " + metres(v.pos.stableNorm()) +
                                            " m from the planet's centre, beyond the host's 1e9 m");
  if (v.vel.stableNorm() > kMaxSpeed)
    throw ScenarioError(file, vel_line, who + "the speed of " + metres(v.vel.stableNorm()) + " m/s is beyond the host's 1e6 m/s");
  if (v.omega.stableNorm() * 180.0 / M_PI > kMaxTurnRate)
    throw ScenarioError(file, rot_line, who + "the rotation of " + metres(v.omega.stableNorm() * 180.0 / M_PI) +
                                            " deg/s is beyond the host's 1e6 deg/s");
  // a touchdown point may start a little under the surface (the springs push it out); deeper
  // than the touchdown geometry reaches, the vessel is inside the ground
  const double radius = v.world.planet.radius;
  double depth = 0;
  for (const Vec3 &p : v.touchdown) depth = std::max(depth, radius - (v.pos + v.rot * p).norm());
  const double reach = touchdown_reach(v);
  if (depth > reach)
    throw ScenarioError(file, pos_line, who + "it starts " + metres(depth) + " m below the surface" +
                                            (v.pos.stableNorm() < radius - reach ? ", inside the planet" : "") +
                                            " (its touchdown points reach " + metres(reach) + " m)");
}

}  // namespace scenario
}  // namespace sim
