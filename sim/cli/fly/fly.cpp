#include "sim/cli/fly/fly.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "sim/cli/catalogue.h"
#include "sim/cli/fly/panel.h"
#include "sim/cli/fly/plan_text.h"
#include "sim/cli/fly/session.h"
#include "sim/cli/fly/terminal.h"
#include "sim/cli/fly/watch.h"
#include "sim/cli/frame_loop.h"
#include "sim/cli/interrupt.h"
#include "sim/cli/outputs.h"
#include "sim/cli/warnings.h"
#include "sim/modules/message_text.h"
#include "sim/report/output_file.h"

namespace sim {
namespace fly {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const double kDrawPeriod = 0.2;     // screen refresh [s real]
const double kMaxLag = 0.25;        // frames further behind the clock than this are given up [s real]

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The recording's file can be made: nothing is there or a regular file is, in a folder that
// takes new files.
bool recording_writable(const std::string &path, std::ostream &err) {
  std::string why = report::unwritable_reason(path);
  const fs::path parent = fs::path(path).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  std::error_code ec;
  if (why.empty() && !fs::is_directory(folder, ec)) why = "its folder does not exist";
  if (why.empty() && access(folder.c_str(), W_OK) != 0) why = "its folder cannot be written";
  if (why.empty()) return true;
  err << "tavrin-sim: cannot write the recording " << path << ": " << why << '\n';
  return false;
}

// The screen needs the whole panel; a smaller terminal is refused before anything is flown.
bool terminal_large_enough(std::ostream &err) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return true;   // it does not say
  if (size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows) return true;
  err << "tavrin-sim fly: the terminal is " << size.ws_col << "x" << size.ws_row << "; the screen needs at least "
      << kScreenColumns << "x" << kScreenRows << " (columns x rows): make it larger and start again\n";
  return false;
}

bool ready_to_fly(const FlyOptions &o, report::FolderLock &lock, std::ostream &err) {
  // the recording would replace one of the outputs (or they it)
  if (!o.record_file.empty() && cli::is_run_file(o.record_file, o.out_dir)) {
    err << "tavrin-sim: --record " << o.record_file << " is one of the run's own files in " << o.out_dir
        << "; record elsewhere\n";
    return false;
  }
  if (!on_a_terminal()) {
    err << "tavrin-sim fly: standard input and output must be a terminal (to fly a flight plan without one, use "
           "'tavrin-sim run')\n";
    return false;
  }
  if (!terminal_large_enough(err)) return false;
  if (!(o.frame_rate > 0 && o.frame_rate <= 10000)) {
    err << "tavrin-sim: --frame-rate must lie in (0, 10000] Hz\n";
    return false;
  }
  int code = cli::kExitOk;
  if (!cli::prepare_output_folder(o.out_dir, lock, err, code)) return false;
  // found out now, not after a long flight
  if (!o.record_file.empty() && !recording_writable(o.record_file, err)) return false;
  return true;
}

// The time acceleration the session starts at, as its first actions: the one asked for, else
// the one the scenario's plan sets at its start.
std::vector<scenario::Action> starting_time_accel(const scenario::Scenario &s, double asked) {
  std::vector<scenario::Action> out;
  if (asked > 0) {
    scenario::Action a;
    a.kind = scenario::Action::kTimeAccel;
    a.value = asked;
    return {a};
  }
  for (const auto &a : s.plan) {
    if (a.trigger.kind != scenario::Trigger::kAt || a.trigger.value != 0) break;
    if (a.kind == scenario::Action::kTimeAccel) out.push_back(a);
  }
  return out;
}

std::set<std::string> store_classes(const cli::Paths &p) {
  const auto names = cli::known_classes(p.config_dir);
  return {names.begin(), names.end()};
}

class Screen {
 public:
  Screen(Session &session, const FlyOptions &o)
      : session_(session), stores_(store_classes(o.paths)), watch_(o.frame_rate) {
    status_ = o.record_file.empty() ? " outputs to " + o.out_dir : " recording to " + o.record_file;
  }

  void draw() {
    const cli::FrameLoop &loop = session_.loop();
    const Vessel *v = loop.focus();
    if (!v) return;
    const cli::Recorder &r = loop.recorder();
    Snapshot s = take_snapshot(loop.world(), *v, stores_, r.engine_sound(*v).engine);
    s.paused = session_.pilot().paused;
    s.events = last_events(r.events().events(), kEventRows, v->name);
    // the log keeps its first events in memory, and the file has them all
    if (r.events().count() > r.events().events().size()) {
      if (s.events.size() >= static_cast<size_t>(kEventRows)) s.events.erase(s.events.begin());
      s.events.push_back("(newer events: events.jsonl)");
    }
    for (const auto &vessel : r.flight().outcomes()) s.stores_released += vessel.from_scenario ? 0 : 1;
    watch_.fill(loop.world(), r.events(), s);
    s.status = status_;
    // names and events come from the scenario's file: shown as text, never as terminal codes
    std::vector<std::string> lines = panel_lines(s);
    for (std::string &line : lines) line = printable(line);
    terminal_.draw(lines);
  }

  // After every frame flown.
  void frame() {
    const cli::FrameLoop &loop = session_.loop();
    if (loop.focus()) watch_.frame(loop.world(), *loop.focus());
  }

  Terminal &terminal() { return terminal_; }

 private:
  Session &session_;
  std::set<std::string> stores_;
  std::string status_;
  FlightWatch watch_;
  Terminal terminal_;
};

// Flies in real time until the pilot quits; returns the failure's message, empty if none.
std::string fly(Session &session, const FlyOptions &o) {
  Screen screen(session, o);
  Terminal &term = screen.terminal();
  const double period = 1.0 / o.frame_rate;
  const int frames_per_draw = std::max(1, static_cast<int>(kDrawPeriod / period));
  const auto t0 = Clock::now();
  double next_frame = 0, next_draw = 0;
  while (!session.pilot().quit && !term.ctrl_c() && !cli::interrupted()) {
    double now = seconds_since(t0);
    // a terminal made too small holds the flight until it is large enough again
    if (session.pilot().paused || term.too_small()) {
      next_frame = now;
    } else {
      // at most a screen refresh's worth of frames before the keys are read again
      for (int n = 0; now >= next_frame && n < frames_per_draw; ++n) {
        try {
          session.frame();
          screen.frame();
        } catch (const std::exception &e) {
          return e.what();
        }
        next_frame += period;
      }
      if (now - next_frame > kMaxLag) next_frame = now;
    }
    if (now >= next_draw) {
      screen.draw();
      next_draw = now + kDrawPeriod;
    }
    const double wake = session.pilot().paused ? next_draw : std::min(next_frame, next_draw);
    for (int code : term.keys(wake - seconds_since(t0)))
      session.press(key_press(code, term.arrows()), seconds_since(t0));
  }
  return "";
}

bool write_record(const std::string &path, const std::string &scenario_text, const Session &session,
                  double frame_rate, std::ostream &err) {
  report::OutputFile out(path);
  write_recording(out, scenario_text, session.recording(), frame_rate);
  if (out.commit()) return true;
  err << "tavrin-sim: cannot write the recording " << path << (out.error().empty() ? "" : ": " + out.error()) << '\n';
  return false;
}

cli::FrameLoopSettings loop_settings(const FlyOptions &o) {
  cli::FrameLoopSettings settings;
  settings.paths = o.paths;
  settings.out_dir = o.out_dir;
  settings.frame_rate = o.frame_rate;
  // the pilot ends the flight, whenever that is
  settings.end_time = std::numeric_limits<double>::infinity();
  settings.end_with_plan = false;
  return settings;
}

// Creates the scenario's ships; returns the exit code of a failure, kExitOk when it worked.
int start_flight(cli::FrameLoop &loop, const scenario::Scenario &s, std::ostream &err) {
  try {
    loop.start();
  } catch (const scenario::ScenarioError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    return cli::kExitBadInput;
  } catch (const std::exception &e) {
    err << "tavrin-sim: " << clip_quotes(s.file + ": cannot create the scenario's vessels: " + e.what()) << '\n';
    return cli::kExitFlightFailure;
  }
  return cli::kExitOk;
}

report::Summary session_summary(const scenario::Scenario &s, const FlyOptions &o, const Session &session,
                                const std::string &failure, double wall_seconds) {
  report::Summary sum;
  sum.scenario = s.name;
  sum.file = s.file;
  sum.out_dir = o.out_dir;
  sum.outcome = failure.empty() ? "flown" : "failed";
  sum.message = failure;
  sum.wall_seconds = wall_seconds;
  sum.warnings = static_cast<int>(s.warnings.size());
  cli::complete_summary(sum, session.loop());
  // the pilot's inputs are the flight's plan
  sum.plan_actions = sum.plan_fired = static_cast<int>(session.recording().size());
  return sum;
}

}  // namespace

int fly_scenario(const scenario::Scenario &s, const std::string &scenario_text, const FlyOptions &o, std::ostream &out,
                 std::ostream &err) {
  report::FolderLock lock;
  if (!ready_to_fly(o, lock, err)) return cli::kExitBadInput;
  // Ctrl-C quits as q does: the terminal sends it as a key, a SIGINT from elsewhere asks the same
  cli::InterruptGuard interrupt_guard;
  scenario::Scenario flown = s;
  flown.plan.clear();
  cli::FrameLoop loop(flown, loop_settings(o));
  if (const int code = start_flight(loop, s, err)) return code;
  if (!cli::remove_earlier_outputs(o.out_dir, err)) return cli::kExitBadInput;
  Session session(loop);
  for (const auto &a : starting_time_accel(s, o.time_accel)) session.perform(a);

  const auto t0 = Clock::now();
  const std::string failure = fly(session, o);
  report::Summary sum = session_summary(s, o, session, failure, seconds_since(t0));
  // a SIGINT from elsewhere quits as q does; the other signals end the session as they end a run
  const bool stopped = cli::interrupted() && cli::interrupt_signal() != SIGINT;
  if (stopped) {
    sum.outcome = "interrupted";
    sum.message = std::string("stopped by ") + cli::signal_name(cli::interrupt_signal());
  }
  const std::vector<std::string> write_errors = cli::write_outputs(o.out_dir, sum, loop.recorder());
  // the screen is the terminal's again: what the flight had to say can be read now
  cli::print_warnings(s.warnings, err);
  const bool recorded = o.record_file.empty() || write_record(o.record_file, scenario_text, session, o.frame_rate, err);
  if (!failure.empty()) err << "tavrin-sim: " << clip_quotes(s.file + ": " + failure) << '\n';
  for (const std::string &e : write_errors) err << "tavrin-sim: cannot write " << printable(e) << '\n';
  out << printable(sum.table(), true);
  if (!o.record_file.empty() && recorded)
    out << "recorded: " << o.record_file << " (replay: tavrin-sim run " << o.record_file << " --frame-rate "
        << exact_number(o.frame_rate) << ")\n";
  if (stopped) return cli::interrupt_exit_code();
  return failure.empty() && recorded && write_errors.empty() ? cli::kExitOk : cli::kExitFlightFailure;
}

}  // namespace fly
}  // namespace sim
