// The one-line progress display of a run on a terminal, redrawn in place.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

#include "sim/scenario/flight_plan.h"
#include "sim/world/world.h"

namespace sim {
namespace cli {

class Progress {
 public:
  Progress(bool enabled, std::ostream &out);
  // Redraws the line at most a few times a real second, and only once the run has lasted a while.
  void update(const World &w, const Vessel *focus, const scenario::FlightPlan &plan, size_t actions);
  // Clears the line if it was shown.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  std::ostream &out_;
  Clock::time_point t0_;
  double last_ = 0;   // real time of the last redraw [s]
  bool shown_ = false;
};

}  // namespace cli
}  // namespace sim
