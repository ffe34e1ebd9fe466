// Host steps per second: one helicopter with its module's step, and 1 to 10,000 released stores
// (vessel-steps per second, so the cost per vessel can be read off), and stores resting landed.
// Each crowd also runs with no vessel at all: the frame's own cost, T(0), so that the cost each
// vessel adds, (T(N) - T(0)) / N, can be told from the whole frame divided by the vessels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/hover_fixture.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/world.h"

namespace {

const long kReplaceEvery = 1000;   // steps between putting the vessels back where they started

using bench::make_world;

// On a shared machine other work only ever adds time: the fastest repetition is the figure.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

// Steps the world once per iteration, putting the vessels back every kReplaceEvery steps
// (outside the timing) so they never leave the flight condition being measured.
template <typename Place>
void fly_replacing(benchmark::State &state, sim::World &world, Place place) {
  place();
  long n = 0;
  for (auto _ : state) {
    world.step();
    if (++n % kReplaceEvery == 0) {
      state.PauseTiming();
      place();
      state.ResumeTiming();
    }
  }
}

// The per-vessel counters of a crowd of `count`; an empty world reports its frames instead.
void count_crowd(benchmark::State &state, int count, const char *per_vessel, benchmark::Counter::Flags flags) {
  const double frames = static_cast<double>(state.iterations());
  if (count == 0) {
    state.counters["s/frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    return;
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters[per_vessel] = benchmark::Counter(frames * count, flags);
}

// A helicopter hovering on hold altitude, its engine running and rotor at speed: the module's own
// step runs every frame; the journal is off.
void BM_HelicopterStep(benchmark::State &state) {
  auto world = make_world(TAVRIN_SOURCE_DIR "/config");
  sim::Vessel *v = bench::spooled_up_helicopter(*world);
  auto place = [&] { bench::place_hovering(*v); };
  fly_replacing(state, *world, place);
  state.SetItemsProcessed(state.iterations());
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HelicopterStep)->ComputeStatistics("min", fastest);

// Released stores falling through the atmosphere, each under the full physics.
void BM_StoresStep(benchmark::State &state) {
  auto world = make_world(TAVRIN_SOURCE_DIR "/tests/fixtures/config");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world->create_vessel("store" + std::to_string(i), "TestStore", nullptr);
  auto place = [&] {
    for (int i = 0; i < count; ++i)
      sim::place_in_flight(*world->vessels[i], 1e-4 * i, 0, 5000.0, 0, -0.1, 0, sim::Vec3(0, 0, 150));
  };
  fly_replacing(state, *world, place);
  count_crowd(state, count, "vessel-steps/s", benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoresStep)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->ComputeStatistics("min", fastest);

// Stores resting on the ground, landed: the host holds them still, so each should cost next to
// nothing per frame whatever their number.
void BM_LandedStoresStep(benchmark::State &state) {
  auto world = make_world(TAVRIN_SOURCE_DIR "/tests/fixtures/config");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world->create_vessel("store" + std::to_string(i), "TestStore", nullptr);
  auto place = [&] {
    for (int i = 0; i < count; ++i) sim::place_landed(*world->vessels[i], 1e-4 * (i % 100), 1e-4 * (i / 100), 0);
  };
  fly_replacing(state, *world, place);
  count_crowd(state, count, "s/vessel-frame", benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LandedStoresStep)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
