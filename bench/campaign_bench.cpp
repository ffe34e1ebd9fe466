// Campaign speed: sorties flown over every core against the same work flown one run after
// another, the coordinator's memory over the number of runs, and planning and resuming a large
// grid per run.
//
//   TAVRIN_CAMPAIGN_SORTIES=N  sorties of the parallel comparison (default 1000)
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/campaign/campaign_file.h"
#include "sim/campaign/results_db.h"
#include "sim/campaign/run_plan.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string scratch(const std::string &name) {
  const fs::path p = fs::temp_directory_path() / ("tavrin-campaign-bench-" + std::to_string(getpid())) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// Runs a command line and returns what it printed.
std::string run(const std::string &command) {
  std::string out;
  if (std::FILE *p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long sorties() {
  const char *n = std::getenv("TAVRIN_CAMPAIGN_SORTIES");
  return n ? std::max(1L, std::atol(n)) : 1000;
}

// N default sorties on every core, against N / cores of them one after another: the ratio is
// the campaign's cost over perfect scaling (1.0 is perfect).
void BM_SortiesOnEveryCore(benchmark::State &state) {
  const long n = sorties(), cores = std::max(1u, std::thread::hardware_concurrency());
  const std::string dir = scratch("sorties");
  { std::ofstream(dir + "/sorties.toml") << "scenario = \"armed_sortie\"\ncount = " << n << "\n"; }
  for (auto _ : state) {
    fs::remove_all(dir + "/out");
    const auto t0 = Clock::now();
    run("'" TAVRIN_SIM_PROGRAM "' campaign '" + dir + "/sorties.toml' --out '" + dir + "/out'");
    const double parallel = seconds(t0);
    const long serial_runs = std::max(1L, n / cores);
    const auto t1 = Clock::now();
    for (long i = 0; i < serial_runs; ++i) run("'" TAVRIN_SIM_PROGRAM "' run armed_sortie --quiet --out '" + dir + "/one'");
    const double serial = seconds(t1);
    state.counters["sorties"] = static_cast<double>(n);
    state.counters["cores"] = static_cast<double>(cores);
    state.counters["campaign_s"] = parallel;
    state.counters["serial_s"] = serial;
    state.counters["ratio"] = parallel / serial;
  }
}
BENCHMARK(BM_SortiesOnEveryCore)->Iterations(1)->Unit(benchmark::kSecond);

// The coordinator's own peak memory for a campaign of N very short runs (as it reports it).
void BM_CoordinatorMemory(benchmark::State &state) {
  const long n = state.range(0);
  const std::string dir = scratch("memory");
  { std::ofstream(dir + "/m.toml") << "scenario = \"armed_sortie\"\nuntil = 0.05\ncount = " << n << "\n"; }
  for (auto _ : state) {
    fs::remove_all(dir + "/out");
    const std::string out = run("'" TAVRIN_SIM_PROGRAM "' campaign '" + dir + "/m.toml' --out '" + dir + "/out'");
    const size_t at = out.find("coordinator peak memory ");
    state.counters["coordinator_mb"] = at == std::string::npos ? -1 : std::atof(out.c_str() + at + 24);
  }
  state.counters["runs"] = static_cast<double>(n);
}
BENCHMARK(BM_CoordinatorMemory)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

sim::campaign::Campaign grid(long runs) {
  sim::campaign::Campaign c;
  c.scenario = "armed_sortie";
  c.grid = {{1, {"Tavrin.fuel"}, {}}, {2, {"Tavrin.heading"}, {}}};
  for (long i = 0; i < 100; ++i) c.grid[0].values.push_back(0.01 * static_cast<double>(i + 1));
  for (long i = 0; i < runs / 100; ++i) c.grid[1].values.push_back(static_cast<double>(i));
  c.random = {{3, {"Tavrin.altitude"}, false, 10, 100, 0, 0}};
  return c;
}

// Every run's command line of a grid: the time per run stays the same as the grid grows.
void BM_PlanGrid(benchmark::State &state) {
  const sim::campaign::Campaign c = grid(state.range(0));
  const sim::campaign::RunPlan plan(c);
  for (auto _ : state)
    for (long i = 0; i < plan.size(); ++i) benchmark::DoNotOptimize(plan.arguments(i, "/o/runs/x"));
  state.SetItemsProcessed(state.iterations() * plan.size());
}
BENCHMARK(BM_PlanGrid)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Resuming a grid whose runs are all recorded: the ids read back from the database and every
// run looked up, per run the same at 1000 and at 100,000.
void BM_ResumeGrid(benchmark::State &state) {
  const long n = state.range(0);
  const sim::campaign::Campaign c = grid(n);
  const sim::campaign::RunPlan plan(c);
  const std::string dir = scratch("resume-" + std::to_string(n));
  sim::campaign::ResultsDb db(dir + "/campaign.sqlite");
  const auto t0 = Clock::now();
  for (long i = 0; i < plan.size(); ++i) {
    sim::campaign::RunRecord r;
    r.id = i;
    r.parameters = plan.settings(i);
    r.outcome = "completed";
    r.folder = "runs/" + sim::campaign::run_folder_name(i);
    r.figures = {{"Tavrin", "max_altitude_m", 1.0 * static_cast<double>(i)}, {"Tavrin", "propellant_used_kg", 2.0}};
    db.add(r);
  }
  state.counters["record_us_per_run"] = seconds(t0) * 1e6 / static_cast<double>(plan.size());
  for (auto _ : state) {
    std::vector<bool> done(static_cast<size_t>(plan.size()));
    db.each_id([&](long id) { done[static_cast<size_t>(id)] = true; });
    long missing = 0;
    for (long i = 0; i < plan.size(); ++i) missing += done[static_cast<size_t>(i)] ? 0 : 1;
    benchmark::DoNotOptimize(missing);
  }
  state.SetItemsProcessed(state.iterations() * plan.size());
  fs::remove_all(dir);
}
BENCHMARK(BM_ResumeGrid)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
