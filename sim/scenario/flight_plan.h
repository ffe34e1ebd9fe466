// The pilot of a scenario: fires the flight plan's actions in order, each once its trigger
// holds, and keeps up the inputs that last (hover ramps, attitude and elevator inputs).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/scenario/scenario.h"
#include "sim/world/world.h"

namespace sim {
namespace scenario {

// Raised when an action cannot be carried out while flying (its vessel is gone).
struct PlanError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the plan can observe of a vessel.
double vertical_speed(const Vessel &v);   // along the local vertical [m/s]
bool ground_contact(const Vessel &v);     // landed, or a touchdown point on the ground
// The rotor-at-speed indicator (the sixth animation the Tavrin module creates) fully lit.
const size_t kRotorAtSpeedAnimation = 5;
bool rotor_ready(const Vessel &v);
// The module gives the rotor (the hover group) a thrust limit when its engine starts and takes it
// away when it stops; outside its flight envelope (150 m/s, 10 km) it takes it away as well, so a
// running engine reads as stopped there.
bool engine_running(const Vessel &v);

class FlightPlan {
 public:
  FlightPlan(std::vector<Action> actions, std::string default_target);

  // Runs before each frame's step: fires every action that is due (several may fire in one
  // frame) and applies the lasting inputs. `fired` is told of each action as it fires.
  void update(World &w, const std::function<void(const Action &)> &fired);
  // Carries out an action at once, whatever its trigger, as if it had just fired.
  void perform(World &w, const Action &a);

  bool ended() const { return ended_; }             // END fired
  bool done() const;                                // every action fired, no input still held
  const Action *pending() const { return next_ < actions_.size() ? &actions_[next_] : nullptr; }
  size_t fired_count() const { return next_; }
  // The simulated time the next action is due at when an AT, AFTER or WHEN TIME > line waits
  // [s]; infinity when it waits for something else or nothing is left.
  double next_time() const;

 private:
  struct Ramp {
    std::string vessel;
    double from, to, t0, t1;
  };
  // The pilot holds a vertical speed with the hover control.
  struct Climb {
    std::string vessel;
    double rate;             // [m/s]
    double integral = 0;     // of the speed error [m]
  };
  struct Hold {
    std::string vessel;
    Action::Kind kind;
    int axis;
    double until;
  };

  Vessel &target(World &w, const Action &a) const;
  bool due(World &w, const Action &a) const;
  void fire(World &w, const Action &a);
  void apply_lasting(World &w);
  void hold_climb(World &w, Vessel &v, Climb &c);
  void release_hover(const std::string &vessel);

  std::vector<Action> actions_;
  std::string default_target_;
  size_t next_ = 0;
  double last_fired_ = 0;   // simulated time of the previous action [s]
  bool ended_ = false;
  std::vector<Ramp> ramps_;
  std::vector<Hold> holds_;
  std::vector<Climb> climbs_;
};

// Sets every thruster of the vessel's hover group to a level.
void set_hover_level(Vessel &v, double level);
double hover_level(const Vessel &v);

}  // namespace scenario
}  // namespace sim
