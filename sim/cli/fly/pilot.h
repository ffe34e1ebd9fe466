// The pilot at the keyboard. Every key that changes the flight becomes a flight-plan action at
// the current simulated time; the session carries it out through the flight plan's own code, so
// the recorded actions replayed by a plan do exactly what the keys did.
#pragma once

#include <optional>

#include "sim/cli/fly/key_map.h"
#include "sim/scenario/scenario.h"
#include "sim/world/world.h"

namespace sim {
namespace fly {

const int kHoverSteps = 20;              // hover levels 0, 0.05, .. 1: a press moves to the next
const double kAttitudeInput = 1.0;       // attitude input while a key is held, -1..1
// A terminal sends a press, a pause of a few hundred milliseconds, then repeats, and never a
// release: an input lasts this long after the first press, and this long after each repeat.
const double kFirstPressHold = 0.55;     // [s real]
const double kRepeatHold = 0.15;         // [s real]
const double kTimeAccelFactor = 10.0;

class Pilot {
 public:
  // The action a key asks for at `real_time` [s], with `v` the vessel flown; none for keys that
  // only steer the session (pause, quit) or change nothing.
  std::optional<scenario::Action> press(const KeyPress &key, const World &w, const Vessel &v, double real_time);

  bool paused = false;
  bool quit = false;

 private:
  scenario::Action attitude(int axis, double value, const World &w, double real_time);

  struct Held {
    double value = 0;
    double until = -1;   // [s real]
  };
  Held held_[3];          // pitch, yaw, bank
};

}  // namespace fly
}  // namespace sim
