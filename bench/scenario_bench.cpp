// The program's own costs: reading a scenario, and flying the default one with every output
// written (telemetry per frame, events, report).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/cli/run.h"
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
  o.out_dir = (std::filesystem::temp_directory_path() / "tavrin-bench-run").string();
  std::ostringstream out, err;
  double sim_seconds = 0;
  for (auto _ : state) {
    const auto r = sim::cli::run_scenario(s, o, out, err);
    if (r.exit_code != 0) state.SkipWithError("the default scenario did not complete");
    sim_seconds = r.summary.sim_seconds;
  }
  state.counters["sim_seconds"] = sim_seconds;
  std::error_code ec;
  std::filesystem::remove_all(o.out_dir, ec);
}
BENCHMARK(BM_FlyDefaultScenario)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
