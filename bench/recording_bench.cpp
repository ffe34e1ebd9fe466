// What recording a run costs: a telemetry row every step against none, per vessel-frame cost of
// the recording from 1 to 10,000 vessels, and the peak memory and report size of long and
// crowded runs of the program.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/hover_fixture.h"
#include "bench/scratch.h"
#include "sim/report/event_log.h"
#include "sim/report/flight_recorder.h"
#include "sim/report/telemetry.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/world.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

const long kReplaceEvery = 1000;   // steps between putting the vessels back where they started

using bench::make_world;
using bench::Scratch;

// A helicopter hovering on hold altitude with everything the program records each frame: its
// flight record (figures, events, track) and, with the argument 1, a telemetry row every step.
// Compare /0 and /1 of one run: the row's cost against the step's.
void BM_HelicopterFrameTelemetry(benchmark::State &state) {
  const bool telemetry_on = state.range(0) != 0;
  Scratch scratch(telemetry_on ? "heli-telemetry" : "heli-off");
  auto world = make_world(TAVRIN_SOURCE_DIR "/config");
  sim::Vessel *v = bench::spooled_up_helicopter(*world);
  auto place = [&] { bench::place_hovering(*v); };
  sim::report::EventLog events(scratch.file("events.jsonl"));
  sim::report::FlightRecorder flight(scratch.file("tracks.csv"), events);
  sim::report::Telemetry telemetry(*v, telemetry_on ? scratch.file("telemetry.csv") : "");
  place();
  flight.add(*world, *v, true);
  const sim::report::EngineSound sound;
  long n = 0;
  for (auto _ : state) {
    world->step();
    if (telemetry_on) telemetry.sample(*world, *v, sound);
    flight.frame(*world);
    if (++n % kReplaceEvery == 0) {
      state.PauseTiming();
      place();
      state.ResumeTiming();
    }
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// On a shared machine other work only ever adds time: the fastest repetition is the figure.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_HelicopterFrameTelemetry)->ArgName("telemetry")->Arg(0)->Arg(1)->ComputeStatistics("min", fastest);

// Stores falling through the atmosphere, each recorded every frame, and the frame loop's lookup
// of its focus vessel by name: the cost per vessel-frame should not grow with the count.
void BM_RecordedVesselFrame(benchmark::State &state) {
  Scratch scratch("crowd");
  auto world = make_world(TAVRIN_SOURCE_DIR "/tests/fixtures/config");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world->create_vessel("store" + std::to_string(i), "TestStore", nullptr);
  auto place = [&] {
    for (int i = 0; i < count; ++i)
      sim::place_in_flight(*world->vessels[i], 1e-4 * (i % 100), 1e-4 * (i / 100), 5000.0, 0, -0.1, 0,
                           sim::Vec3(0, 0, 150));
  };
  place();
  sim::report::EventLog events(scratch.file("events.jsonl"));
  sim::report::FlightRecorder flight(scratch.file("tracks.csv"), events);
  for (const auto &v : world->vessels) flight.add(*world, *v, true);
  const std::string focus = "store" + std::to_string(count - 1);
  long n = 0;
  for (auto _ : state) {
    world->step();
    benchmark::DoNotOptimize(world->find_vessel(focus));
    flight.frame(*world);
    if (++n % kReplaceEvery == 0) {
      state.PauseTiming();
      place();
      state.ResumeTiming();
    }
  }
  // an empty world gives the frame's own cost, T(0), reported per frame
  const double frames = static_cast<double>(state.iterations());
  state.counters[count > 0 ? "s/vessel-frame" : "s/frame"] = benchmark::Counter(
      frames * std::max(count, 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordedVesselFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// Runs tavrin-sim as its own process; false if it failed. `usage`, if given, receives the
// child's own CPU times.
bool run_program(const std::vector<std::string> &args, struct rusage *usage = nullptr) {
  std::vector<char *> argv;
  std::vector<std::string> all = {TAVRIN_SIM_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  for (auto &a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  struct rusage own;
  return wait4(pid, &status, 0, usage ? usage : &own) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The run's peak resident memory as the program measured it (its own VmHWM: the kernel's
// ru_maxrss of a child counts the spawning process's memory too) [MB].
double peak_memory_mb(const std::string &out_dir) {
  std::ifstream in(out_dir + "/summary.json");
  const auto summary = nlohmann::json::parse(in, nullptr, false);
  return summary.is_object() ? summary.value("peak_memory_mb", -1.0) : -1.0;
}

double file_mb(const std::string &path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  return ec ? -1 : n / 1e6;
}

const std::string kHoverScenario = TAVRIN_SOURCE_DIR "/bench/scenarios/hover.scn";

double user_seconds(const struct rusage &u) { return u.ru_utime.tv_sec + 1e-6 * u.ru_utime.tv_usec; }
double cpu_seconds(const struct rusage &u) { return user_seconds(u) + u.ru_stime.tv_sec + 1e-6 * u.ru_stime.tv_usec; }

// The whole program flying the hover for 2800 s at 0.0075 s steps (373,334 frames), start-up,
// meshes and every output included: with the argument 0 telemetry every hour of simulated time
// (so no row after the first), with 1 a row every step. The figure is the program's own CPU
// time per frame (`cpu_per_frame_us`), which other work on the machine disturbs less than the
// wall clock.
void BM_HoverProgramRun(benchmark::State &state) {
  const bool rows = state.range(0) != 0;
  Scratch scratch(rows ? "hover-rows" : "hover-off");
  const double kSeconds = 2800.0, kStep = 0.0075;
  std::vector<std::string> args = {"run", kHoverScenario, "--quiet", "--until", "2800", "--frame-rate", "133.3333333",
                                   "--out", scratch.file("out")};
  if (!rows) args.insert(args.end(), {"--interval", "3600"});
  double cpu = 0.0;
  for (auto _ : state) {
    struct rusage usage = {};
    if (!run_program(args, &usage)) state.SkipWithError("the run failed");
    cpu += cpu_seconds(usage);
  }
  const double frames = std::ceil(kSeconds / kStep);
  state.counters["cpu_per_frame_us"] = 1e6 * cpu / (frames * static_cast<double>(state.iterations()));
  state.counters["peak_rss_MB"] = peak_memory_mb(scratch.file("out"));
}
BENCHMARK(BM_HoverProgramRun)->ArgName("rows")->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// What a telemetry row every step costs against the same hover with the output off, each
// iteration one run of each back to back (the order turned every iteration), so that the speed
// of the core, which on a shared or virtual machine drifts from second to second, is nearly the
// same for both runs of a pair. The figures are medians over the pairs: `row_share`, the row's
// CPU time over the output-off run's; `row_share_user`, the same in user time alone;
// `row_sys_us`, the row's system time per frame (the kernel writing the file into the page cache
// and syncing it); `off_us` and `row_us`, CPU time per frame of each run.
void BM_HoverRowShare(benchmark::State &state) {
  Scratch scratch("hover-share");
  const double frames = std::ceil(2800.0 / 0.0075);
  const std::vector<std::string> row_args = {"run", kHoverScenario, "--quiet", "--until", "2800", "--frame-rate",
                                             "133.3333333", "--out", scratch.file("row")};
  std::vector<std::string> off_args = row_args;
  off_args.back() = scratch.file("off");
  off_args.insert(off_args.end(), {"--interval", "3600"});
  std::vector<double> share, share_user, row_sys, off_us, row_us;
  bool off_first = true;
  for (auto _ : state) {
    struct rusage off = {}, row = {};
    const bool ran = off_first ? run_program(off_args, &off) && run_program(row_args, &row)
                               : run_program(row_args, &row) && run_program(off_args, &off);
    off_first = !off_first;
    if (!ran) {
      state.SkipWithError("a run failed");
      break;
    }
    const double off_cpu = cpu_seconds(off), row_cpu = cpu_seconds(row);
    const double off_user = user_seconds(off), row_user = user_seconds(row);
    share.push_back((row_cpu - off_cpu) / off_cpu);
    share_user.push_back((row_user - off_user) / off_user);
    row_sys.push_back(1e6 * ((row_cpu - row_user) - (off_cpu - off_user)) / frames);
    off_us.push_back(1e6 * off_cpu / frames);
    row_us.push_back(1e6 * row_cpu / frames);
  }
  state.counters["row_share"] = median(share);
  state.counters["row_share_user"] = median(share_user);
  state.counters["row_sys_us"] = median(row_sys);
  state.counters["off_us"] = median(off_us);
  state.counters["row_us"] = median(row_us);
}
BENCHMARK(BM_HoverRowShare)->Iterations(10)->UseRealTime()->Unit(benchmark::kSecond);

// One helicopter for the given simulated hours at 60 Hz, a telemetry row every frame: the
// benchmarks' hover (engine start, spool-up, climb to 50 m, hold altitude until the fuel runs
// out after about 100 minutes, then down to rest). Peak memory should not grow with the hours.
void BM_LongHelicopterRun(benchmark::State &state) {
  const int hours = static_cast<int>(state.range(0));
  Scratch scratch("long-run");
  for (auto _ : state)
    if (!run_program({"run", kHoverScenario, "--quiet", "--until", std::to_string(hours * 3600), "--out",
                      scratch.file("out")}))
      state.SkipWithError("the run failed");
  state.counters["peak_rss_MB"] = peak_memory_mb(scratch.file("out"));
  state.counters["report_MB"] = file_mb(scratch.file("out/report.html"));
  state.counters["telemetry_MB"] = file_mb(scratch.file("out/telemetry.csv"));
}
BENCHMARK(BM_LongHelicopterRun)->ArgName("hours")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

// A thousand passive stores released at 200 to 1200 m, flying for 600 simulated seconds at
// 60 Hz with a telemetry row every frame: they fall, hit the ground and rest.
void BM_ThousandVesselRun(benchmark::State &state) {
  Scratch scratch("thousand");
  const std::string scn = scratch.file("crowd.scn");
  {
    std::ofstream out(scn);
    out << "BEGIN_SHIPS\n";
    for (int i = 0; i < 1000; ++i)
      out << "S" << i << ":Quarn\\Plenmor-Droptanks\n  STATUS Orbiting Earth\n  POS " << 12.5 + 0.001 * (i % 40) << ' '
          << 41.9 + 0.001 * (i / 40) << "\n  ALT " << 200 + i << "\n  ATTITUDE 0 0\n  RVEL 0 0 40\nEND\n";
    out << "END_SHIPS\n";
  }
  for (auto _ : state)
    if (!run_program({"run", scn, "--quiet", "--until", "600", "--out", scratch.file("out")}))
      state.SkipWithError("the run failed");
  state.counters["peak_rss_MB"] = peak_memory_mb(scratch.file("out"));
  state.counters["report_MB"] = file_mb(scratch.file("out/report.html"));
  state.counters["tracks_MB"] = file_mb(scratch.file("out/tracks.csv"));
}
BENCHMARK(BM_ThousandVesselRun)->Iterations(1)->Unit(benchmark::kSecond);

// Drop tanks resting landed, 60 simulated seconds at 60 Hz with every output written: the
// program's own CPU time per vessel-frame, the run's start (a run of 1 s) taken off. A resting
// store should cost next to nothing, with a thousand or ten thousand of them.
void BM_LandedCrowdRun(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  Scratch scratch("landed-crowd");
  const std::string scn = scratch.file("landed.scn");
  {
    std::ofstream out(scn);
    out << "BEGIN_SHIPS\n";
    for (int i = 0; i < count; ++i)
      out << "S" << i << ":Quarn\\Plenmor-Droptanks\n  STATUS Landed Earth\n  POS " << 12.5 + 0.001 * (i % 100) << ' '
          << 41.9 + 0.001 * (i / 100) << "\n  HEADING 0\nEND\n";
    out << "END_SHIPS\n";
  }
  const double kSeconds = 60.0, kFrameRate = 60.0;   // the program's default frame rate [Hz]
  double cpu = 0.0;
  for (auto _ : state) {
    struct rusage start = {}, whole = {};
    if (!run_program({"run", scn, "--quiet", "--until", "1", "--out", scratch.file("out")}, &start) ||
        !run_program({"run", scn, "--quiet", "--until", "61", "--out", scratch.file("out")}, &whole))
      state.SkipWithError("the run failed");
    cpu += cpu_seconds(whole) - cpu_seconds(start);
  }
  state.counters["cpu_per_vessel_frame_ns"] =
      1e9 * cpu / (kSeconds * kFrameRate * count * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LandedCrowdRun)->Arg(1000)->Arg(10000)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
