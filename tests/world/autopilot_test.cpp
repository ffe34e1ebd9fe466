// Navigation-mode autopilots, as the module sees them through GetNavmodeState.
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/pilot_controls.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

// Hover level that carries the vessel's weight.
double hover_level(const sim::Vessel &v) {
  // The level is a share of kRotorMax, so weight over full thrust gives the hover setting. mass()
  // counts the propellant on board, so a level computed once becomes slightly too high as fuel
  // burns.
  return v.mass() * sim::gravity_at(v.world.planet.mu, v.pos).norm() / kRotorMax;
}

TEST_F(FlightTest, KillRotationStopsTheTurnThenSwitchesItselfOff) {
  Heli h = helicopter();
  sim::place_in_flight(*h.v, 0, 0, 200000.0, 0, 0, 0, Vec3::Zero());   // no rotational drag up here
  h.v->omega = Vec3(0.3, -0.2, 0.1);
  VESSEL &a = api(h.v);
  sim::engage_navmode(*h.v, NAVMODE_KILLROT);
  EXPECT_TRUE(a.GetNavmodeState(NAVMODE_KILLROT));
  run(5.0);
  // The mode clears its own bit once the turn has stopped; nothing in this test disengages it.
  EXPECT_FALSE(a.GetNavmodeState(NAVMODE_KILLROT));
  EXPECT_LT(h.v->omega.norm(), 1e-5);
  run(1.0);
  EXPECT_EQ(h.v->group(THGROUP_ATT_PITCHUP)->thrusters[0]->level, 0.0);   // nothing fires once off
}

TEST_F(FlightTest, HoldAltitudeKeepsTheEngagedAltitudeWithinAMetre) {
  for (double rate : {60.0, 30.0, 200.0}) {
    for (double warp : {1.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz x" << warp);
      reset(rate);
      Heli h = helicopter();
      sim::place_in_flight(*h.v, 0, 0, 500.0, 0, 0, 0, Vec3(0, 0, 5));
      VESSEL &a = api(h.v);
      a.SetThrusterLevel(h.rotor, 0.9 * hover_level(*h.v));   // the pilot is a little short of a hover
      sim::engage_navmode(*h.v, NAVMODE_HOLDALT);
      EXPECT_TRUE(a.GetNavmodeState(NAVMODE_HOLDALT));
      world->set_time_accel(warp);
      double lo = 500.0, hi = 500.0;
      for (double t = 0; t < 60.0; t += world->step_length()) {
        const double level = a.GetThrusterLevel(h.rotor);
        world->step();
        // The autopilot may move the rotor by at most one full range per second: at 60 Hz without
        // acceleration that is 1/60 of the range in a step. The 1e-12 only absorbs rounding.
        ASSERT_LE(std::abs(a.GetThrusterLevel(h.rotor) - level), world->step_length() + 1e-12);
        lo = std::min(lo, a.GetAltitude());
        hi = std::max(hi, a.GetAltitude());
      }
      EXPECT_GT(lo, 499.0);
      EXPECT_LT(hi, 501.0);
    }
  }
}

TEST_F(FlightTest, HoldAltitudeClimbsToItsTargetAtNoMoreThan20MetresPerSecond) {
  Heli h = helicopter();
  sim::place_in_flight(*h.v, 0, 0, 1000.0, 0, 0, 0, Vec3::Zero());
  api(h.v).SetThrusterLevel(h.rotor, hover_level(*h.v));
  sim::engage_navmode(*h.v, NAVMODE_HOLDALT);
  // Engaging takes the altitude of that moment, here 1000 m, as the target, so the new target has
  // to be written afterwards.
  h.v->memory.holdalt_target = 1500.0;
  double fastest = 0.0;
  // At 60 Hz these steps make 120 s. Climbing 500 m at 20 m/s takes 25 s, which leaves ample time
  // to settle before the final altitude is checked.
  for (int i = 0; i < 60 * 120; ++i) {
    world->step();
    fastest = std::max(fastest, h.v->vel.dot(h.v->pos.normalized()));
  }
  EXPECT_LT(fastest, 20.5);
  // The lower bound proves that the climb really works near its limit; a sluggish climb would meet
  // the upper bound alone.
  EXPECT_GT(fastest, 15.0);
  EXPECT_NEAR(sim::altitude(*h.v), 1500.0, 1.0);
}

TEST_F(FlightTest, LevelHorizonBringsPitchAndBankToZeroWhileHoldingAltitude) {
  for (auto [p0, b0] : {std::pair{0.3, -0.4}, std::pair{-0.5, 0.6}}) {
    SCOPED_TRACE(::testing::Message() << "pitch " << p0 << " bank " << b0);
    reset(60.0);
    Heli h = helicopter();
    sim::place_in_flight(*h.v, 0, 0, 800.0, 2.0, p0, b0, Vec3::Zero());
    api(h.v).SetThrusterLevel(h.rotor, hover_level(*h.v));
    sim::engage_navmode(*h.v, NAVMODE_HLEVEL);
    sim::engage_navmode(*h.v, NAVMODE_HOLDALT);
    double largest = 0.0;
    for (int i = 0; i < 60 * 30; ++i) {
      world->step();
      // The altitude hold drives the rotor, so it is left out; the other thrusters show how hard
      // the levelling fires.
      for (const auto &t : h.v->thrusters)
        if (t.get() != h.rotor) largest = std::max(largest, t->level);
    }
    EXPECT_LT(std::abs(sim::pitch(*h.v)), 0.01);
    EXPECT_LT(std::abs(sim::bank(*h.v)), 0.01);
    EXPECT_LE(largest, 0.8);
    EXPECT_TRUE(api(h.v).GetNavmodeState(NAVMODE_HLEVEL));   // it stays on
  }
}

TEST_F(FlightTest, HoldAltitudeSetByItsModeBitHoldsTheAltitudeOfThatMoment) {
  Heli h = helicopter();
  api(h.v).SetThrusterLevel(h.rotor, hover_level(*h.v));
  for (double alt : {700.0, 300.0}) {
    sim::place_in_flight(*h.v, 0, 0, alt, 0, 0, 0, Vec3::Zero());
    // Setting the bit directly bypasses engage_navmode, so the target has to be captured while
    // stepping. The second pass at 300 m would fail if the 700 m target were kept.
    h.v->navmodes |= 1u << NAVMODE_HOLDALT;
    run(20.0);
    EXPECT_NEAR(sim::altitude(*h.v), alt, 1.0);
    h.v->navmodes &= ~(1u << NAVMODE_HOLDALT);
    // One step with the bit clear lets the simulation see the mode off, so that setting it again
    // counts as a new engagement.
    world->step();
  }
}

TEST_F(FlightTest, NavmodesEngageAndDisengageIndependently) {
  Heli h = helicopter();
  VESSEL &a = api(h.v);
  sim::toggle_navmode(*h.v, NAVMODE_HLEVEL);
  sim::toggle_navmode(*h.v, NAVMODE_KILLROT);
  EXPECT_TRUE(a.GetNavmodeState(NAVMODE_HLEVEL) && a.GetNavmodeState(NAVMODE_KILLROT));
  sim::toggle_navmode(*h.v, NAVMODE_HLEVEL);
  EXPECT_FALSE(a.GetNavmodeState(NAVMODE_HLEVEL));
  EXPECT_TRUE(a.GetNavmodeState(NAVMODE_KILLROT));
  // The mask is built with 1u << mode, and shifting a 32-bit value by 40 or by -1 is undefined in
  // C++, so the range must be checked before the shift.
  sim::engage_navmode(*h.v, 40);   // unknown modes are ignored, also out of range
  EXPECT_FALSE(a.GetNavmodeState(40));
  EXPECT_FALSE(a.GetNavmodeState(-1));
}

}  // namespace
}  // namespace test
