// tavrin-sim: loads each build, creates a helicopter on the ground and steps it.
#include <cstdio>
#include <exception>

#include "sim/world/kinematics.h"
#include "sim/world/world.h"

int main() {
  const char *builds[] = {"TavrinArmed", "TavrinClean", "TavrinTanks"};
  try {
    for (const char *b : builds) {
      sim::WorldSettings s;
      s.config_dir = TAVRIN_SOURCE_DIR "/config";
      s.module_dir = TAVRIN_MODULE_DIR;
      s.mesh_dir = TAVRIN_SOURCE_DIR "/meshes";
      sim::World world(s);
      sim::Vessel *v = world.create_vessel("Tavrin", b, nullptr);
      sim::place_landed(*v, 0.0, 0.0, 0.0);
      for (int i = 0; i < 600; ++i) world.step();
      std::printf("%-12s %2zu meshes, %zu thrusters, %.0f kg, %.1f s flown\n", b, v->meshes.size(),
                  v->thrusters.size(), v->mass(), world.simt);
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "tavrin-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
