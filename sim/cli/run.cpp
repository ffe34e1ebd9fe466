#include "sim/cli/run.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>

#include "sim/cli/frame_loop.h"
#include "sim/cli/interrupt.h"
#include "sim/cli/outputs.h"
#include "sim/cli/pacer.h"
#include "sim/cli/progress.h"
#include "sim/cli/warnings.h"
#include "sim/modules/message_text.h"
#include "sim/scenario/setup.h"

namespace sim {
namespace cli {
namespace {

using Clock = std::chrono::steady_clock;

// Paced to the wall clock, a run is watched as it goes (tail -f): what it recorded reaches the
// files at least this often [s of wall time].
const double kRealtimeFlushInterval = 0.5;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

report::Summary initial_summary(const scenario::Scenario &s, const RunOptions &o) {
  report::Summary sum;
  sum.scenario = s.name;
  sum.file = s.file;
  sum.out_dir = o.out_dir;
  sum.plan_actions = static_cast<int>(s.plan.size());
  sum.warnings = static_cast<int>(s.warnings.size());
  return sum;
}

// Returns false, with a message and the exit code in `code`, when the options or the output
// folder do not allow a run; the folder's lock is taken otherwise.
bool ready_to_run(const RunOptions &o, report::FolderLock &lock, std::ostream &err, int &code) {
  code = kExitBadInput;
  if (!(o.frame_rate > 0 && o.frame_rate <= 10000)) {
    err << "tavrin-sim: --frame-rate must lie in (0, 10000] Hz\n";
    return false;
  }
  if (std::isnan(o.until) || o.until > kMaxUntil || !(o.sample_interval >= 0 && std::isfinite(o.sample_interval))) {
    err << "tavrin-sim: --until must lie in [0, 1e6] s and --interval be a number of 0 s or more\n";
    return false;
  }
  return prepare_output_folder(o.out_dir, lock, err, code);
}

FrameLoopSettings loop_settings(const scenario::Scenario &s, const RunOptions &o) {
  FrameLoopSettings f;
  f.paths = o.paths;
  f.out_dir = o.out_dir;
  f.frame_rate = o.frame_rate;
  f.sample_interval = o.sample_interval;
  f.end_time = o.until >= 0 ? o.until : (s.plan.empty() ? kNoPlanTime : kMaxPlanTime);
  f.end_with_plan = !s.plan.empty() && o.until < 0;
  f.columns = o.columns;
  return f;
}

// Creates a scenario's ships through `create`; returns kExitOk, or the exit code of the failure
// with its message on `err`: bad input for a scenario's fault, a flight failure for the rest.
template <class Create>
int create_ships(const scenario::Scenario &s, std::ostream &err, Create create) {
  try {
    create();
  } catch (const scenario::ScenarioError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::exception &e) {
    err << "tavrin-sim: " << clip_quotes(s.file + ": cannot create the scenario's vessels: " + e.what()) << '\n';
    return kExitFlightFailure;
  }
  return kExitOk;
}

int start_flight(FrameLoop &loop, const scenario::Scenario &s, std::ostream &err) {
  return create_ships(s, err, [&] { loop.start(); });
}

// The end time came first: a failure when the plan should have ended the flight.
void time_up(const FrameLoop &loop, const RunOptions &o, double end_time, RunResult &result) {
  report::Summary &sum = result.summary;
  if (o.until >= 0) {
    std::ostringstream at;
    at << "at --until " << o.until << " s";
    sum.outcome = "stopped";
    sum.message = at.str();
    return;
  }
  if (sum.plan_actions == 0) return;   // a scenario without a plan flies until the end time
  const scenario::Action *p = loop.plan().pending();
  sum.outcome = "failed";
  sum.message = "the flight plan did not finish within " + std::to_string(static_cast<int>(end_time)) + " s" +
                (p ? ": still waiting at line " + std::to_string(p->line) + " for '" + p->text + "'" : "");
  result.exit_code = kExitFlightFailure;
}

// Flies frame after frame until the plan or the end time stops it, or the flight fails.
void fly(FrameLoop &loop, const scenario::Scenario &s, const RunOptions &o, double end_time, std::ostream &out,
         RunResult &result) {
  Progress progress(o.progress && !o.quiet, out);
  const Pacer pacer(o.realtime, loop.world().real_time);
  auto flushed = Clock::now();
  try {
    for (;;) {
      if (interrupted()) {
        result.summary.outcome = "interrupted";
        result.summary.message = std::string("stopped by ") + signal_name(interrupt_signal());
        result.exit_code = interrupt_exit_code();
        break;
      }
      // a full disk ends the run: flying on would only lose more
      const std::string write_error = loop.recorder().write_failed() ? loop.recorder().write_error() : "";
      if (!write_error.empty()) {
        result.summary.outcome = "failed";
        result.summary.message = "cannot write " + write_error;
        result.exit_code = kExitFlightFailure;
        break;
      }
      const Frame f = loop.step_frame();
      if (f == Frame::kPlanEnded) break;
      if (f == Frame::kTimeUp) {
        time_up(loop, o, end_time, result);
        break;
      }
      progress.update(loop.world(), loop.focus(), loop.plan(), s.plan.size());
      pacer.wait(loop.world().real_time);
      if (o.realtime && seconds_since(flushed) >= kRealtimeFlushInterval) {
        loop.recorder().flush();
        flushed = Clock::now();
      }
    }
  } catch (const std::exception &e) {
    result.summary.outcome = "failed";
    result.summary.message = e.what();
    result.exit_code = kExitFlightFailure;
  }
  progress.finish();
}

}  // namespace

Paths default_paths() {
  Paths p;
  p.config_dir = TAVRIN_SOURCE_DIR "/config";
  p.module_dir = TAVRIN_MODULE_DIR;
  p.mesh_dir = TAVRIN_MESH_DIR;
  p.sound_library = TAVRIN_PLUGIN_DIR "/OrbiterSound.so";
  p.sound_data_dir = TAVRIN_SOUND_DATA_DIR;
  p.scenario_dir = TAVRIN_SOURCE_DIR "/scenarios";
  return p;
}

int check_scenario(const scenario::Scenario &s, const Paths &paths, std::ostream &out, std::ostream &err) {
  print_warnings(s.warnings, err);
  // the ships are created, placed and fuelled as for a run, so that every class and every
  // propellant level is checked; nothing flies
  const int code = create_ships(s, err, [&] {
    World w(world_settings(paths, 60.0));
    std::unique_ptr<SoundHost> sound;
    try {
      sound = std::make_unique<SoundHost>(w, paths.sound_library, paths.sound_data_dir);
    } catch (const std::exception &) {
      // without the add-on the vessels are silent; that is not the scenario's fault
    }
    scenario::populate(w, s);
  });
  if (code != kExitOk) return code;
  out << s.file << ": ok: " << s.ships.size() << " ship(s), " << s.plan.size() << " flight-plan action(s), "
      << s.warnings.size() << " warning(s)\n";
  return kExitOk;
}

RunResult run_scenario(const scenario::Scenario &s, const RunOptions &o, std::ostream &out, std::ostream &err) {
  RunResult result;
  result.summary = initial_summary(s, o);
  print_warnings(s.warnings, err);
  report::FolderLock lock;
  if (!ready_to_run(o, lock, err, result.exit_code)) return result;
  const FrameLoopSettings settings = loop_settings(s, o);
  // from here on the first Ctrl-C ends the flight, and the outputs are still written whole
  InterruptGuard interrupt_guard;
  FrameLoop loop(s, settings);
  const auto t0 = Clock::now();
  result.exit_code = start_flight(loop, s, err);
  if (result.exit_code != kExitOk) return result;
  // the ships are created: from here on the folder holds this run, never this and an earlier one
  if (!remove_earlier_outputs(o.out_dir, err)) {
    result.exit_code = kExitBadInput;
    return result;
  }
  fly(loop, s, o, settings.end_time, out, result);
  result.summary.wall_seconds = seconds_since(t0);
  complete_summary(result.summary, loop);
  const int flown_code = result.exit_code;
  const std::string flown_message = result.summary.message;
  const std::vector<std::string> write_errors = write_outputs(o.out_dir, result.summary, loop.recorder());
  if (flown_code == kExitFlightFailure) err << "tavrin-sim: " << clip_quotes(s.file + ": " + flown_message) << '\n';
  for (const std::string &e : write_errors)
    if (flown_message.find(e) == std::string::npos) err << "tavrin-sim: cannot write " << printable(e) << '\n';
  if (!write_errors.empty() && result.exit_code == kExitOk) result.exit_code = kExitFlightFailure;
  if (interrupted() && flown_code == interrupt_exit_code())
    err << "tavrin-sim: " << printable(s.file) << ": interrupted by " << signal_name(interrupt_signal()) << " at "
        << loop.world().simt << " s; what was flown is in " << o.out_dir << '\n';
  if (!o.quiet) out << printable(result.summary.table(), true);
  return result;
}

}  // namespace cli
}  // namespace sim
