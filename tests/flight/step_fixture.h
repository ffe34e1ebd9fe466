// A frozen world with one helicopter, and the moves time-step tests make on it: place the state,
// step, read the host's side.
#pragma once

#include <string>
#include <vector>

#include "tests/support/host_fixture.h"

namespace test {

// Animation handles in the order the vessel creates them.
enum Anim : UINT {
  kWheels, kRotor, kElevator, kRotorGaugeLeft, kRotorGaugeRight, kRotorAtSpeed, kKillrot, kHoldalt, kHlevel,
  kPitchNeedle, kAltimeterFine, kAltimeterCoarse, kCompass, kAttitudePitch, kAttitudeBank, kClockSeconds,
  kClockMinutes, kClockHours, kAirspeed
};

// Steps from engine start until the rotor is at full speed, from a stopped rotor.
constexpr int kSpoolUpSteps = 500;
// Steps after which a freshly loaded rotor has run down with the engine off.
constexpr int kRunDownSteps = 4;

class StepTest : public HostTest {
 protected:
  sim::Vessel *v = nullptr;

  void steps(int n) {
    for (int i = 0; i < n; ++i) world->step();
  }
  void press_g() { world->key_event(OAPI_KEY_G, true); }
  // Runs the load value of the rotor down, starts the engine and spools it to full speed.
  void spool_up() {
    steps(kRunDownSteps);
    press_g();
    steps(kSpoolUpSteps);
  }
  sim::Thruster &rotor() const { return *v->group(THGROUP_HOVER)->thrusters[0]; }
  double state(UINT anim) const { return v->animations[anim].state; }

  // Free flight `altitude` metres above the origin at `airspeed`, both exactly as given when the
  // host computes them back.
  void fly(double altitude, double airspeed) {
    v->landed = false;
    v->pos = sim::Vec3(world->planet.radius + altitude, 0, 0);
    v->vel = sim::Vec3(0, 0, airspeed);   // horizontal, eastward
    v->motion_changed();
  }
  void land() { sim::place_landed(*v, 0.0, 0.0, 0.0); }
  // On the ground but moving: landed, then pressed 1 cm into the ground and set rolling.
  void roll(double airspeed) {
    land();
    v->landed = false;
    v->pos *= (v->pos.norm() - 0.01) / v->pos.norm();
    v->vel = sim::Vec3(0, 0, airspeed);
    v->motion_changed();
  }

  // Journal of the next `n` steps.
  const sim::Journal &journal_steps(int n = 1) {
    world->journal.clear();
    world->journal.enabled = true;
    steps(n);
    world->journal.enabled = false;
    return world->journal;
  }
  // SetAnimation calls of the journal for one handle, as their states.
  static std::vector<double> set_states(const sim::Journal &j, UINT anim) {
    std::vector<double> out;
    const std::string prefix = std::to_string(anim) + ", ";
    for (const std::string &a : j.args_of("SetAnimation"))
      if (a.compare(0, prefix.size(), prefix) == 0) out.push_back(std::stod(a.substr(prefix.size())));
    return out;
  }
};

}  // namespace test
