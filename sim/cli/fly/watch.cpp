/*
 * Measures the rotor and reads the event log for what the gauges do not show. frame() derives the
 * turn per step and its change from the animation's phase; fill() reads new events, then writes
 * spool, notice and impact into the snapshot. The snapshot must already hold the vessel name,
 * store count and altitude.
 */
#include "sim/cli/fly/watch.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace fly {
namespace {

const int kRotorAnimation = 1;   // the module's second animation turns the rotors

std::string fixed(const char *fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// Why a store key changed nothing, where the module's rules tell.
std::string store_key_reason(const Snapshot &s) {
  if (s.stores_carried == 0) return ": no stores left";
  if (s.altitude <= kStoreReleaseAltitude)
    return fixed(": %.1f m up, stores leave only above ", s.altitude) + fixed("%.0f m", kStoreReleaseAltitude);
  return "";
}

}  // namespace

void FlightWatch::frame(const World &, const Vessel &v) {
  if (static_cast<int>(v.animations.size()) <= kRotorAnimation) return;
  const double phase = v.animations[kRotorAnimation].state;
  // a step in which the phase wraps past 1 tells nothing
  if (last_phase_ >= 0 && phase >= last_phase_) {
    // Phases 0.20, 0.24, 0.29 give turns of 0.04 and 0.05 and a rate of 0.01 per step; the first
    // turn has no rate yet.
    const double turn = phase - last_phase_;
    turn_rate_ = turn_ >= 0 ? turn - turn_ : 0;
    turn_ = turn;
  }
  last_phase_ = phase;
}

void FlightWatch::read_events(const report::EventLog &log, const std::string &focus) {
  const auto &events = log.events();
  for (; seen_ < events.size(); ++seen_) {
    const auto &e = events[seen_];
    const std::string type = e.value("type", "");
    // A new vessel bears its own name, yet its creation counts as the pending key's effect.
    if (e.value("vessel", "") != focus && type != "vessel_created") continue;
    if (type == "key") {
      if (!e.value("down", false)) continue;
      // A press the module did not consume also drops the key still waiting.
      pending_key_ = e.value("consumed", 0) ? e.value("key", "?") : "";
      pending_since_ = e.value("t_s", 0.0);
      notice_until_ = -1;
    } else if (type == "impact") {
      impact_vspeed_ = e.value("vspeed_mps", 0.0);
      impact_at_ = e.value("t_s", 0.0);
    } else if (type != "plan" && type != "time_accel") {
      pending_key_.clear();   // the key did something
    }
  }
}

void FlightWatch::fill(const World &w, const report::EventLog &log, Snapshot &s) {
  read_events(log, s.vessel);
  if (turn_ >= 0) s.spool = std::min(1.0, turn_ / kRotorTurnAtSpeed);
  // A turn of 0.04 growing by 0.001 per step needs 60 more steps, which is 1 s at 60 Hz.
  if (turn_rate_ > 0 && turn_ >= 0 && turn_ < kRotorTurnAtSpeed)
    s.spool_seconds = (kRotorTurnAtSpeed - turn_) / turn_rate_ / frame_rate_;
  // Events were read first, so an effect logged by now has already cleared the key.
  if (!pending_key_.empty() && w.simt - pending_since_ >= kKeyEffectTime) {
    const bool store_key = pending_key_ == "J" || pending_key_ == "K";
    notice_ = "key " + pending_key_ + " consumed, nothing changed" + (store_key ? store_key_reason(s) : "");
    notice_until_ = w.simt + kNoticeTime;
    pending_key_.clear();
  }
  if (w.simt <= notice_until_) s.notice = notice_;
  if (impact_at_ >= 0 && w.simt - impact_at_ <= kNoticeTime) {
    s.impact_vspeed = impact_vspeed_;
    s.impact_at = impact_at_;
  }
}

}  // namespace fly
}  // namespace sim
