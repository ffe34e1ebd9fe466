// One frame of a running Armed helicopter, with the engine loops playing through the sound
// add-on, against the same frame without the add-on; and a fire command with its launch step.
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/world/kinematics.h"
#include "sim/world/sound_host.h"
#include "sim/world/world.h"

namespace {

sim::WorldSettings settings() {
  sim::WorldSettings s;
  s.config_dir = TAVRIN_SOURCE_DIR "/config";
  s.module_dir = TAVRIN_MODULE_DIR;
  s.mesh_dir = TAVRIN_MESH_DIR;
  s.physics = false;
  return s;
}

const int kPastStartSound = 300;   // frames: the engine loops run from here on

void BM_RunningEngineStep(benchmark::State &state) {
  sim::World world(settings());
  std::unique_ptr<sim::SoundHost> sound;
  if (state.range(0) != 0)
    sound = std::make_unique<sim::SoundHost>(world, TAVRIN_PLUGIN_DIR "/OrbiterSound.so", TAVRIN_SOUND_DATA_DIR);
  sim::Vessel *v = world.create_vessel("Tavrin", "TavrinArmed", nullptr);
  sim::place_landed(*v, 0.0, 0.0, 0.0);
  world.focus = v;
  world.key_event(OAPI_KEY_G, true);
  for (int i = 0; i < kPastStartSound; ++i) world.step();
  for (auto _ : state) world.step();
  state.SetLabel(state.range(0) != 0 ? "add-on loaded" : "no add-on");
}
// Without the add-on first: once loaded it stays in the process.
BENCHMARK(BM_RunningEngineStep)->Arg(0)->Arg(1);

// J, then the step that rebuilds the mesh set and creates the missile vessel; the world is
// renewed every eight launches, off the clock.
void BM_FireAndLaunch(benchmark::State &state) {
  std::unique_ptr<sim::World> world;
  sim::Vessel *v = nullptr;
  int fired = 8;
  for (auto _ : state) {
    if (fired == 8) {
      state.PauseTiming();
      world.reset();
      world = std::make_unique<sim::World>(settings());
      v = world->create_vessel("Tavrin", "TavrinArmed", nullptr);
      sim::place_in_flight(*v, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, sim::Vec3(0, 0, 30));
      world->focus = v;
      fired = 0;
      state.ResumeTiming();
    }
    world->key_event(OAPI_KEY_J, true);
    world->step();
    ++fired;
  }
}
BENCHMARK(BM_FireAndLaunch);

}  // namespace

BENCHMARK_MAIN();
