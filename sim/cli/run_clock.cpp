#include "sim/cli/run_clock.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace cli {
namespace {

// Times this close count as equal: the clock sums many steps, and an end or a sample time is
// met within its rounding [s].
double tolerance(double t) { return 1e-9 * std::max(1.0, std::fabs(t)); }

}  // namespace

double frame_length(double step, double now, double end) {
  if (is_due(end, now)) return 0.0;
  return std::min(step, end - now);
}

double cut_at(double frame, double now, double due) {
  const double end = now + frame;
  if (is_due(due, now) || !(due < end) || is_due(end, due)) return frame;
  return due - now;
}

bool is_due(double due, double now) { return now + tolerance(now) >= due; }

double next_due(double due, double now, double interval) {
  if (!(interval > 0)) return now;
  const double next = due + interval;
  if (!is_due(next, now)) return next;
  // a frame longer than the interval: the grid point after it, without a backlog of samples
  double grid = (std::floor(now / interval) + 1) * interval;
  if (is_due(grid, now)) grid += interval;
  return is_due(grid, now) ? now : grid;
}

}  // namespace cli
}  // namespace sim
