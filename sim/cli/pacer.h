// Real-time pacing: holds each frame back until the wall clock has caught up with the world's
// real-time clock, so a run can be watched or piped as it happens.
#pragma once

#include <chrono>

namespace sim {
namespace cli {

class Pacer {
 public:
  // real_time: the world's real-time clock now [s]; a disabled pacer never waits.
  Pacer(bool enabled, double real_time);
  // Sleeps until as much wall time has passed as real time has in the world.
  void wait(double real_time) const;

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  double start_real_time_;   // [s]
  Clock::time_point start_;
};

}  // namespace cli
}  // namespace sim
