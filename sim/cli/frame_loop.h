// One flight of a scenario, flown a frame at a time: the world with the scenario's ships, the
// sound add-on, the recording and the pilot. A batch run calls step_frame() until it reports
// the end; an interactive caller paces the same calls itself and adds its own inputs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/cli/recorder.h"
#include "sim/cli/run.h"
#include "sim/scenario/flight_plan.h"
#include "sim/scenario/scenario.h"
#include "sim/world/sound_host.h"
#include "sim/world/world.h"

namespace sim {
namespace cli {

struct FrameLoopSettings {
  Paths paths;
  std::string out_dir;            // must exist
  double frame_rate = 60.0;       // steps per second of the world's real-time clock [Hz]
  double sample_interval = 0;     // telemetry every this many simulated seconds; 0: every frame
  double end_time = kMaxPlanTime; // the clock stops at this simulated time, the last frame cut short [s]
  bool end_with_plan = true;      // the flight ends once every action has fired and no input is held
  std::vector<std::string> columns;   // telemetry.csv's columns in order; empty: all
};

// What step_frame() did.
enum class Frame {
  kFlown,       // one frame flown
  kPlanEnded,   // nothing flown: the plan reached END, or it is done and ends the flight
  kTimeUp,      // nothing flown: the end time is reached
};

// The world's settings for a run with the physics on.
WorldSettings world_settings(const Paths &p, double frame_rate);

class FrameLoop {
 public:
  // Loads the sound add-on (a missing one leaves the vessels silent) and starts recording.
  // The scenario must outlive the loop.
  FrameLoop(const scenario::Scenario &s, const FrameLoopSettings &settings);

  // Creates, places and fuels the scenario's ships and records the first sample. Throws
  // ScenarioError for a scenario the world refuses, another std::exception when a vessel
  // cannot be created.
  void start();

  // Inputs a pilot adds each frame after the plan's, before the world steps.
  using Pilot = std::function<void(World &)>;
  // Fires the plan's due actions, applies the pilot's inputs, steps the world and records. Throws
  // scenario::PlanError (and what the world throws) when the flight cannot go on.
  Frame step_frame(const Pilot &pilot = nullptr);

  World &world() { return world_; }
  const World &world() const { return world_; }
  const Vessel *focus() const { return focus_; }
  const scenario::FlightPlan &plan() const { return plan_; }
  const Recorder &recorder() const { return *recorder_; }
  Recorder &recorder() { return *recorder_; }
  const std::string &focus_name() const { return focus_name_; }

 private:
  FrameLoopSettings settings_;
  // destroyed in reverse: the recorder lets go of the add-on and the world first
  World world_;
  std::unique_ptr<SoundHost> sound_;
  std::unique_ptr<Recorder> recorder_;
  const scenario::Scenario &scenario_;
  scenario::FlightPlan plan_;
  Vessel *find_focus();

  std::string focus_name_;
  Vessel *focus_ = nullptr;
  size_t focus_at_ = 0;   // its place in the world's list when last looked up
};

}  // namespace cli
}  // namespace sim
