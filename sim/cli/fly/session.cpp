/*
 * Carries a key's action out at once through inputs_ and keeps its plan line, while frame() lets
 * inputs_ apply the lasting inputs just before the world steps.
 */
#include "sim/cli/fly/session.h"

#include "sim/cli/fly/plan_text.h"

namespace sim {
namespace fly {

Session::Session(cli::FrameLoop &loop) : loop_(loop), inputs_({}, loop.focus() ? loop.focus()->name : "") {}

void Session::press(const KeyPress &key, double real_time) {
  const Vessel *v = loop_.focus();
  if (!v) return;
  if (auto a = pilot_.press(key, loop_.world(), *v, real_time)) perform(*a);
}

void Session::perform(scenario::Action a) {
  // The trigger is replaced before plan_text() runs, so the line carries the time the action was
  // really performed.
  a.trigger = scenario::Trigger{};
  a.trigger.kind = scenario::Trigger::kAt;
  a.trigger.value = loop_.world().simt;
  a.text = plan_text(a);
  inputs_.perform(loop_.world(), a);
  loop_.recorder().plan_action(a, loop_.focus_name());
  lines_.push_back(a.text);
}

cli::Frame Session::frame() {
  return loop_.step_frame([this](World &w) { inputs_.update(w, nullptr); });
}

std::vector<std::string> Session::recording() const {
  // END goes on a copy of the lines, so a recording can be taken mid-session and flying go on.
  scenario::Action end;
  end.kind = scenario::Action::kEnd;
  end.trigger.value = loop_.world().simt;
  std::vector<std::string> out = lines_;
  out.push_back(plan_text(end));
  return out;
}

}  // namespace fly
}  // namespace sim
