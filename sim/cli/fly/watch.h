// What the pilot should be told beyond the gauges, watched frame by frame: how far the rotor has
// spooled and how long it has to go, a key the module took that changed nothing (and why, where
// the module's rules tell), and a hard contact with the ground.
#pragma once

#include <string>

#include "sim/cli/fly/panel.h"
#include "sim/report/event_log.h"
#include "sim/world/world.h"

namespace sim {
namespace fly {

// The module turns the rotor animation by its spool value each step; at full speed that is
// 0.1 of a turn.
const double kRotorTurnAtSpeed = 0.1;
// Below this altitude the module releases no store on J or K [m].
const double kStoreReleaseAltitude = 10.0;
// A key whose press is followed by nothing within this time changed nothing [s simulated].
const double kKeyEffectTime = 1.0;
// How long a notice stays on the screen [s simulated].
const double kNoticeTime = 8.0;

class FlightWatch {
 public:
  // `frame_rate`: the session's steps per real second [Hz].
  explicit FlightWatch(double frame_rate) : frame_rate_(frame_rate) {}

  // After every frame.
  void frame(const World &w, const Vessel &v);
  // Before drawing: what the log holds since the last call, then the spool and the notices.
  void fill(const World &w, const report::EventLog &log, Snapshot &s);

 private:
  void read_events(const report::EventLog &log, const std::string &focus);

  double frame_rate_;
  double last_phase_ = -1, turn_ = -1, turn_rate_ = 0;   // rotor turn per step, its change per step
  size_t seen_ = 0;                  // events of the log read so far
  std::string pending_key_;          // consumed, its effect not yet seen
  double pending_since_ = 0;         // [s simulated]
  std::string notice_;
  double notice_until_ = -1;         // [s simulated]
  double impact_vspeed_ = 0, impact_at_ = -1;   // the focus vessel's latest impact [m/s], [s]
};

}  // namespace fly
}  // namespace sim
