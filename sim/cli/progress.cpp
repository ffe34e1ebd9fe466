/*
 * Overwrites one terminal line with the flight's state, throttled by wall time so that it can be
 * called every frame; finish() must follow the last update.
 */
#include "sim/cli/progress.h"

#include <cstdio>

#include "sim/world/kinematics.h"

namespace sim {
namespace cli {
namespace {

const double kProgressPeriod = 0.25;   // progress line refresh [s real]
const double kProgressAfter = 1.0;     // no progress line for runs shorter than this [s real]

}  // namespace

Progress::Progress(bool enabled, std::ostream &out) : enabled_(enabled), out_(out), t0_(Clock::now()) {}

void Progress::update(const World &w, const Vessel *focus, const scenario::FlightPlan &plan, size_t actions) {
  if (!enabled_) return;
  const double now = std::chrono::duration<double>(Clock::now() - t0_).count();
  // The first line appears after 1 s, later ones at least 0.25 s apart.
  if (now < kProgressAfter || now - last_ < kProgressPeriod) return;
  last_ = now;
  char buf[160];
  // The trailing escape erases what a longer previous line left behind.
  std::snprintf(buf, sizeof buf, "\r  t %7.1f s  x%-4g alt %7.1f m  airspeed %6.1f m/s  plan %zu/%zu\033[K", w.simt,
                w.time_accel, focus ? altitude(*focus) : 0.0, focus ? airspeed(*focus) : 0.0, plan.fired_count(),
                actions);
  out_ << buf << std::flush;
  shown_ = true;
}

void Progress::finish() {
  if (shown_) out_ << "\r\033[K" << std::flush;
}

}  // namespace cli
}  // namespace sim
