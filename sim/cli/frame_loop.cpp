#include "sim/cli/frame_loop.h"

#include "sim/cli/run_clock.h"
#include "sim/scenario/setup.h"

namespace sim {
namespace cli {

WorldSettings world_settings(const Paths &p, double frame_rate) {
  WorldSettings s;
  s.config_dir = p.config_dir;
  s.module_dir = p.module_dir;
  s.mesh_dir = p.mesh_dir;
  s.frame_rate = frame_rate;
  s.physics = true;
  return s;
}

FrameLoop::FrameLoop(const scenario::Scenario &s, const FrameLoopSettings &settings)
    : settings_(settings), world_(world_settings(settings.paths, settings.frame_rate)), scenario_(s),
      plan_(s.plan, "") {
  // as in the simulator, a missing sound add-on leaves the vessels silent, nothing more
  std::string sound_problem;
  try {
    sound_ = std::make_unique<SoundHost>(world_, settings.paths.sound_library, settings.paths.sound_data_dir);
  } catch (const std::exception &e) {
    sound_problem = e.what();
  }
  recorder_ = std::make_unique<Recorder>(world_, settings.out_dir, sound_.get(), sound_problem);
}

// Vessels are rarely created or destroyed: the focus is nearly always where it was in the list,
// and there a name compare is enough (names are unique) instead of a look-up by name.
Vessel *FrameLoop::find_focus() {
  const auto &vs = world_.vessels;
  if (focus_at_ < vs.size() && vs[focus_at_].get() == focus_ && focus_->name == focus_name_) return focus_;
  Vessel *v = world_.find_vessel(focus_name_);
  for (size_t i = 0; v && i < vs.size(); ++i)
    if (vs[i].get() == v) {
      focus_at_ = i;
      break;
    }
  return v;
}

void FrameLoop::start() {
  scenario::populate(world_, scenario_);
  focus_ = world_.focus;
  focus_name_ = focus_->name;
  focus_at_ = world_.vessels.size();   // not known yet: the first frame looks it up
  plan_ = scenario::FlightPlan(scenario_.plan, focus_name_);
  recorder_->scenario_ready(*focus_, settings_.columns);
  recorder_->sample(*focus_, settings_.sample_interval);
}

Frame FrameLoop::step_frame(const Pilot &pilot) {
  plan_.update(world_, [this](const scenario::Action &a) {
    recorder_->plan_action(a, a.target.empty() ? focus_name_ : a.target);
  });
  if (plan_.ended() || (settings_.end_with_plan && plan_.done())) return Frame::kPlanEnded;
  // the last frame is cut short so that the clock stops at the end time, not a frame past it
  double dt = frame_length(world_.step_length(), world_.simt, settings_.end_time);
  if (dt <= 0) return Frame::kTimeUp;
  // ... and at the plan's next timed line, so that it fires at its time at any time acceleration
  dt = cut_at(dt, world_.simt, plan_.next_time());
  if (pilot) pilot(world_);
  world_.step(dt);
  focus_ = find_focus();
  if (!focus_) throw scenario::PlanError("vessel '" + focus_name_ + "' no longer exists");
  recorder_->sample(*focus_, settings_.sample_interval);
  return Frame::kFlown;
}

}  // namespace cli
}  // namespace sim
