// A flown session over a frame loop: the pilot's keys carried out on the world as flight-plan
// actions at the moment they are pressed, the inputs that last kept up frame by frame, and the
// plan lines that replay it all.
#pragma once

#include <string>
#include <vector>

#include "sim/cli/fly/pilot.h"
#include "sim/cli/frame_loop.h"
#include "sim/scenario/flight_plan.h"

namespace sim {
namespace fly {

class Session {
 public:
  // `loop` is started and flies a scenario without a plan of its own.
  explicit Session(cli::FrameLoop &loop);

  // A key pressed at `real_time` [s]: its action is carried out at once, paused or not.
  void press(const KeyPress &key, double real_time);
  // Carries out and records an action at the current simulated time.
  void perform(scenario::Action a);
  // One frame: the lasting inputs, then the world's step.
  cli::Frame frame();

  // The actions so far as plan lines, closed by END at the current simulated time.
  std::vector<std::string> recording() const;

  Pilot &pilot() { return pilot_; }
  cli::FrameLoop &loop() { return loop_; }
  const cli::FrameLoop &loop() const { return loop_; }

 private:
  cli::FrameLoop &loop_;
  Pilot pilot_;
  scenario::FlightPlan inputs_;
  std::vector<std::string> lines_;
};

}  // namespace fly
}  // namespace sim
