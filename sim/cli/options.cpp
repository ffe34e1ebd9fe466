/*
 * Registers the run options with CLI11 so that a parse writes straight into one CommandLine. The
 * options are bound by reference to its fields, so that object must outlive the parse. Range
 * checks run during parsing, and a refused value comes back as an error text, which
 * one_line_failure puts on a single line.
 */
#include "sim/cli/options.h"

#include <cstdio>

#include "sim/modules/message_text.h"
#include "sim/scenario/tokens.h"

namespace sim {
namespace cli {
namespace {

const double kMaxFrameRate = 10000;   // [Hz]
const double kMaxInterval = 3600;     // [s simulated]

// Whole numbers get "%.0f" because "%g" keeps six significant digits and would show 1000000 as
// "1e+06". The value must fit a long long for the cast.
std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v == static_cast<long long>(v) ? "%.0f" : "%g", v);
  return buf;
}

}  // namespace

// The lambda runs after this function has returned, so it holds copies of the bounds and the
// limit.
CLI::Validator positive_number(double max, const std::string &unit) {
  const std::string bounds = "a number > 0 and <= " + number_text(max) + " " + unit;
  return CLI::Validator(
      [bounds, max](std::string &text) -> std::string {
        double v = 0;
        // NaN fails v > 0 and infinity fails v <= max, so neither needs a test of its own. An
        // empty result is how CLI11 is told the value passed.
        if (scenario::parse_number(text, v) && v > 0 && v <= max) return "";
        return "expected " + bounds + ", got '" + text + "'";
      },
      "in (0, " + number_text(max) + "] " + unit);
}

void add_run_options(CLI::App &app, CommandLine &cl, bool file_required) {
  CLI::Option *file = app.add_option("FILE", cl.file, "scenario file, or a name from 'tavrin-sim list'");
  if (file_required) file->required();
  app.add_option("--out", cl.run.out_dir, "folder for the outputs (default: out/<scenario name>)");
  app.add_option("--frame-rate", cl.run.frame_rate,
                 "step rate: world steps per second of the real-time clock, each covering time acceleration / "
                 "rate simulated seconds [Hz]")
      ->capture_default_str()
      ->check(positive_number(kMaxFrameRate, "Hz"));
  // Keeps negative values out: loop_settings reads a negative until as no end time given, and then
  // lets the plan end the flight.
  app.add_option("--until", cl.run.until, "stop at this simulated time [s]")->check(positive_number(kMaxUntil, "s"));
  app.add_option("--interval", cl.run.sample_interval, "telemetry interval [s simulated] (default: every frame)")
      ->check(positive_number(kMaxInterval, "s"));
  app.add_flag("--realtime", cl.run.realtime, "pace the frames to the wall clock: one step every 1/frame-rate s");
  // Repeated uses add up in the order given: two --set options leave two entries in cl.sets.
  app.add_option("--set", cl.sets,
                 "override a ship's initial state: <vessel>.<field>=<value>, field fuel (0..1), altitude [m], "
                 "airspeed [m/s], heading [deg], or any ship line's key with its values comma-separated "
                 "(status=Landed, pos=<lng>,<lat>, alt, attitude=<pitch>,<bank>, rpos, rvel, arot, vrot=<x>,<y>,<z>, "
                 "prplevel=<i>:<fill>); repeatable")
      ->expected(1)   // one value each time, so that a scenario name after it stays the FILE
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--columns", cl.columns,
                 "telemetry.csv's columns, in order: comma-separated names (t_s,alt_m,east_m,north_m,...) or @FILE "
                 "with the names; default: all")
      ->check(CLI::Validator([](std::string &s) { return s.empty() ? std::string("expected column names or @FILE") : ""; },
                             "NAMES|@FILE"));
  app.add_flag("--strict", cl.strict, "treat every warning as an error (exit 2 before flying)");
  app.add_flag("--quiet", cl.run.quiet, "no progress line and no summary table");
}

// The signature is the one CLI11 expects of a failure message function, hence the unnamed app.
std::string one_line_failure(const CLI::App *, const CLI::Error &e) {
  // the arguments it quotes are the user's, and may be anything
  return "tavrin-sim: " + clip_quotes(e.what()) + " (see --help)\n";
}

}  // namespace cli
}  // namespace sim
