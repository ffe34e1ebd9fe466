/*
 * Sleeps to deadlines counted from construction, not from the previous frame, so delays do not add
 * up.
 */
#include "sim/cli/pacer.h"

#include <thread>

namespace sim {
namespace cli {

Pacer::Pacer(bool enabled, double real_time) : enabled_(enabled), start_real_time_(real_time), start_(Clock::now()) {}

void Pacer::wait(double real_time) const {
  if (!enabled_) return;
  const std::chrono::duration<double> ahead(real_time - start_real_time_);
  // A deadline already past returns at once, letting late frames catch up.
  std::this_thread::sleep_until(start_ + std::chrono::duration_cast<Clock::duration>(ahead));
}

}  // namespace cli
}  // namespace sim
