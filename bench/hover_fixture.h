// The benchmarks' world and their helicopter flight condition: a TavrinClean with its rotor
// spooled up, hovering at 500 m and 20 m/s on hold altitude.
#pragma once

#include <memory>

#include "host/orbiter_api.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/world.h"

namespace bench {

inline std::unique_ptr<sim::World> make_world(const char *config_dir) {
  sim::WorldSettings s;
  s.config_dir = config_dir;
  s.module_dir = TAVRIN_MODULE_DIR;
  s.mesh_dir = TAVRIN_MESH_DIR;
  return std::make_unique<sim::World>(s);
}

// Creates the helicopter on the ground and runs its engine past the rotor's spool-up.
inline sim::Vessel *spooled_up_helicopter(sim::World &world) {
  sim::Vessel *v = world.create_vessel("Tavrin", "TavrinClean", nullptr);
  sim::place_landed(*v, 0, 0, 0);
  world.key_event(OAPI_KEY_G, true);
  const int kSpoolFrames = 520;   // past the rotor's spool-up
  for (int i = 0; i < kSpoolFrames; ++i) world.step();
  return v;
}

// Puts the helicopter back into the hover, hold altitude engaged afresh.
inline void place_hovering(sim::Vessel &v) {
  sim::place_in_flight(v, 0, 0, 500.0, 0, 0, 0, sim::Vec3(0, 0, 20));
  v.group(THGROUP_HOVER)->thrusters[0]->level = 0.5;
  sim::disengage_navmode(v, NAVMODE_HOLDALT);
  sim::engage_navmode(v, NAVMODE_HOLDALT);
}

}  // namespace bench
