/*
 * Turns flight actions into plan lines and puts them into a scenario in place of its own plan.
 * plan_text() joins the time, the body from action_text() and the target; write_recording() copies
 * the scenario through without_flight_plan() and appends the new block. Numbers pass through
 * exact_number(), so a replay reads the very values that were flown.
 */
#include "sim/cli/fly/plan_text.h"

#include <charconv>
#include <sstream>

#include "sim/scenario/plan_line.h"

namespace sim {
namespace fly {
namespace {

// Indexed by Action::axis, in the order of Pilot's axis numbers.
const char *const kAxisNames[3] = {"PITCH", "YAW", "BANK"};

std::string action_text(const scenario::Action &a) {
  using scenario::Action;
  switch (a.kind) {
    case Action::kKey: return "KEY " + scenario::key_name(a.key);
    case Action::kHover:
      return "HOVER " + exact_number(a.value) + (a.duration > 0 ? " OVER " + exact_number(a.duration) : "");
    case Action::kClimb: return "CLIMB " + exact_number(a.value);
    case Action::kAttitude:
    case Action::kElevator:
      return std::string(a.kind == Action::kElevator ? "ELEVATOR" : kAxisNames[a.axis]) + " " + exact_number(a.value) +
             " FOR " + exact_number(a.duration);
    case Action::kNavmode:
      // A negative hold_altitude is left out of the line, and so is one that comes with OFF.
      return std::string("NAVMODE ") + (a.on ? "ON " : "OFF ") + scenario::navmode_name(a.navmode) +
             (a.on && a.hold_altitude >= 0 ? " " + exact_number(a.hold_altitude) : "");
    case Action::kCamera: return a.on ? "CAMERA COCKPIT" : "CAMERA EXTERNAL";
    case Action::kTimeAccel: return "TIMEACC " + exact_number(a.value);
    case Action::kEnd: return "END";
  }
  return "END";
}

// The first word of a scenario line, comments left out.
std::string head_word(const std::string &line) {
  // Without a ';' find() gives npos and substr() keeps the whole line; a blank or comment-only
  // line yields an empty word.
  std::istringstream in(line.substr(0, line.find(';')));
  std::string w;
  in >> w;
  return w;
}

}  // namespace

std::string exact_number(double x) {
  // the shortest digits that read back as x, without an exponent where the number allows
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string plan_text(const scenario::Action &a) {
  return "AT " + exact_number(a.trigger.value) + " " + action_text(a) + (a.target.empty() ? "" : " @" + a.target);
}

std::string without_flight_plan(const std::string &scenario_text) {
  std::istringstream in(scenario_text);
  std::string out, line;
  bool inside = false;
  while (std::getline(in, line)) {
    const std::string w = head_word(line);
    // Both marker lines are dropped with the block, and a block never closed runs to the end of
    // the text.
    if (!inside && w == "BEGIN_FLIGHTPLAN") inside = true;
    else if (inside && w == "END_FLIGHTPLAN") inside = false;
    else if (!inside) out += line + '\n';
  }
  return out;
}

void write_recording(std::ostream &out, const std::string &scenario_text, const std::vector<std::string> &lines,
                     double frame_rate) {
  // The copy ends its last line with a newline even where the text had none, so the header starts
  // on its own line.
  out << without_flight_plan(scenario_text);
  out << "; flown by tavrin-sim fly at " << exact_number(frame_rate)
      << " steps per second: replay it at the same rate,\n"
      << "; tavrin-sim run FILE --frame-rate " << exact_number(frame_rate) << "\n";
  out << "BEGIN_FLIGHTPLAN\n";
  for (const auto &l : lines) out << "  " << l << '\n';
  out << "END_FLIGHTPLAN\n";
}

}  // namespace fly
}  // namespace sim
