// The program's own costs: reading a scenario, and flying the default one with every output
// written (telemetry per frame, events, report).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unordered_set>

#include "bench/scratch.h"
#include "sim/cli/frame_loop.h"
#include "sim/cli/run.h"
#include "sim/world/kinematics.h"
#include "sim/scenario/scenario.h"

namespace {

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kDefault = TAVRIN_SOURCE_DIR "/scenarios/armed_sortie.scn";

void BM_ReadScenario(benchmark::State &state) {
  const std::string text = read_file(kDefault);
  for (auto _ : state) benchmark::DoNotOptimize(sim::scenario::parse_scenario(text, kDefault));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadScenario);

void BM_FlyDefaultScenario(benchmark::State &state) {
  const auto s = sim::scenario::read_scenario(kDefault);
  sim::cli::RunOptions o;
  o.quiet = true;
  const bench::Scratch scratch("run");
  o.out_dir = scratch.file("out");
  std::ostringstream out, err;
  double sim_seconds = 0;
  for (auto _ : state) {
    const auto r = sim::cli::run_scenario(s, o, out, err);
    if (r.exit_code != 0) state.SkipWithError("the default scenario did not complete");
    sim_seconds = r.summary.sim_seconds;
  }
  state.counters["sim_seconds"] = sim_seconds;
}
BENCHMARK(BM_FlyDefaultScenario)->Unit(benchmark::kMillisecond);

// The default sortie flown frame by frame, counting what the released stores cost the physics:
// store-frames in ground contact, and of those, frames after the store had once come to rest
// (landed stores are held still and skip the physics; one that touched ground again after
// resting would be stepped under contact once more).
void BM_DefaultSortieStoresAtRest(benchmark::State &state) {
  const auto s = sim::scenario::read_scenario(kDefault);
  sim::cli::FrameLoopSettings f;
  f.paths = sim::cli::default_paths();
  const bench::Scratch scratch("stores");
  f.out_dir = scratch.dir.string();
  long contact = 0, after_rest = 0, resting = 0;
  for (auto _ : state) {
    contact = after_rest = resting = 0;
    sim::cli::FrameLoop loop(s, f);
    loop.start();
    std::unordered_set<const sim::Vessel *> rested;
    while (loop.step_frame() == sim::cli::Frame::kFlown)
      for (const auto &v : loop.world().vessels) {
        if (v.get() == loop.focus()) continue;
        if (v->landed) {
          rested.insert(v.get());
          ++resting;
        } else if (sim::points_on_ground(*v)) {
          ++contact;
          after_rest += rested.count(v.get()) ? 1 : 0;
        }
      }
  }
  state.counters["store_frames_in_contact"] = static_cast<double>(contact);
  state.counters["of_them_after_rest"] = static_cast<double>(after_rest);
  state.counters["store_frames_at_rest"] = static_cast<double>(resting);
}
BENCHMARK(BM_DefaultSortieStoresAtRest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
