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
  const double left = end - now;
  if (left <= tolerance(end)) return 0.0;
  return std::min(step, left);
}

double next_due(double due, double now, double interval) {
  if (!(interval > 0)) return now;
  const double after = now + tolerance(now);
  const double next = due + interval;
  if (next > after) return next;
  // a frame longer than the interval: the grid point after it, without a backlog of samples
  const double grid = (std::floor(after / interval) + 1) * interval;
  return grid > after ? grid : now;
}

}  // namespace cli
}  // namespace sim
