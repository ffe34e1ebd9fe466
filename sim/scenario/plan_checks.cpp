#include "sim/scenario/plan_checks.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace scenario {
namespace {

// Times within this of each other count as equal, as the plan's own time triggers allow [s].
const double kTimeTolerance = 1e-6;

std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", t);
  return buf;
}

// Why the action can never fire once it is next, or "". `earliest` is the soonest simulated
// time it can become next; it moves on to the soonest time the action can fire.
std::string never_fires(const Action &a, double &earliest, double max_time) {
  const Trigger &tr = a.trigger;
  const bool timed = tr.kind == Trigger::kAt || tr.kind == Trigger::kAfter ||
                     (tr.kind == Trigger::kCompare && tr.quantity == Quantity::kTime);
  if (tr.kind == Trigger::kAt) earliest = std::max(earliest, tr.value);
  if (tr.kind == Trigger::kAfter) earliest += tr.value;
  if (tr.kind != Trigger::kCompare) {
    if (timed && earliest > max_time + kTimeTolerance)
      return "it cannot fire before " + seconds(earliest) + ", beyond the " + seconds(max_time) +
             " a flight plan may fly";
    return "";
  }
  const bool below = tr.compare == Compare::kLess || tr.compare == Compare::kLessEq;
  if (tr.quantity == Quantity::kTime) {
    if (below && tr.value + kTimeTolerance < earliest)
      return "the lines before it hold it back until " + seconds(earliest);
    if (!below) earliest = std::max(earliest, tr.value);
    if (earliest > max_time + kTimeTolerance)
      return "it cannot fire before " + seconds(earliest) + ", beyond the " + seconds(max_time) +
             " a flight plan may fly";
  }
  if (tr.quantity == Quantity::kAirspeed && below && (tr.value < 0 || (tr.value == 0 && tr.compare == Compare::kLess)))
    return "an airspeed is never below 0";
  return "";
}

std::string held_back(size_t count) {
  if (count == 0) return "";
  return ", and neither do the " + std::to_string(count) + " line(s) after it";
}

}  // namespace

std::vector<std::string> plan_warnings(const Scenario &s, double max_time) {
  std::vector<std::string> out;
  double earliest = 0;
  for (size_t i = 0; i < s.plan.size(); ++i) {
    const Action &a = s.plan[i];
    const std::string where = s.file + ":" + std::to_string(a.line) + ": '" + a.text + "' ";
    const size_t after = s.plan.size() - i - 1;
    if (a.kind == Action::kEnd && after > 0) {
      const Action &next = s.plan[i + 1];
      out.push_back(s.file + ":" + std::to_string(next.line) + ": '" + next.text + "' comes after END (line " +
                    std::to_string(a.line) + ") and never fires" + held_back(after - 1));
      break;
    }
    const std::string why = never_fires(a, earliest, max_time);
    if (!why.empty()) {
      out.push_back(where + "never fires: " + why + held_back(after));
      break;
    }
  }
  return out;
}

}  // namespace scenario
}  // namespace sim
