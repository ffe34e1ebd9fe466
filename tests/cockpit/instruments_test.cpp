// The rotors, wheels and cockpit instruments as one step leaves their animation states.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "tests/flight/step_fixture.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using sim::Vec3;

class InstrumentsTest : public test::StepTest {
 protected:
  void SetUp() override {
    StepTest::SetUp();
    v = create("TavrinArmed");
  }
  // Free flight at 500 m with the given attitude, airspeed along the nose.
  void attitude(double hdg, double pitch, double bank, double airspeed = 50.0) {
    sim::place_in_flight(*v, 0.0, 0.0, 500.0, hdg, pitch, bank, Vec3(0, 0, airspeed));
  }
};

TEST_F(InstrumentsTest, RotorPhaseAtFullSpeedGrowsByTwoTenthsPerStep) {
  spool_up();
  steps(1);
  const sim::Journal &j = journal_steps(12);
  const std::vector<double> rotor = set_states(j, test::kRotor);
  ASSERT_EQ(rotor.size(), 12u);
  for (size_t i = 1; i < rotor.size(); ++i) {
    if (rotor[i] < rotor[i - 1]) {
      EXPECT_GT(rotor[i - 1] + 0.1, 1.0) << "wraps only after passing 1";
      // wrapped in the indicator section (then advanced twice) or in the rotor section
      EXPECT_TRUE(std::abs(rotor[i] - 0.2) < 1e-12 || std::abs(rotor[i] - 0.1) < 1e-12) << rotor[i];
    } else {
      EXPECT_NEAR(rotor[i] - rotor[i - 1], 0.2, 1e-12) << "0.1 in the indicator section, 0.1 in the rotor section";
    }
    EXPECT_LE(rotor[i], 1.1 + 1e-12);
  }
  EXPECT_THAT(set_states(j, test::kRotorAtSpeed), ElementsAreArray(std::vector<double>(12, 1.0)));
}

TEST_F(InstrumentsTest, WhileSpoolingUpThePhaseGrowsOnceBySpoolValue) {
  steps(test::kRunDownSteps);
  press_g();
  const sim::Journal &j = journal_steps(3);
  EXPECT_THAT(set_states(j, test::kRotorAtSpeed), IsEmpty());
  const std::vector<double> rotor = set_states(j, test::kRotor);
  ASSERT_EQ(rotor.size(), 3u);
  // by the spool value each step leaves: 0.0002, 0.0004, 0.0006
  EXPECT_NEAR(rotor[1] - rotor[0], 0.0004, 1e-15);
  EXPECT_NEAR(rotor[2] - rotor[1], 0.0006, 1e-15);
}

// Engine off, rotor stopped: the phase goes back to 0 and the indicator dark, but the blades are
// not moved: they stand where they stopped until the next start.
TEST_F(InstrumentsTest, AtStandstillTheIndicatorGoesDarkAndTheBladesStand) {
  spool_up();
  steps(3);
  press_g();
  steps(334);
  const double stopped_at = state(test::kRotor);
  const sim::Journal &j = journal_steps(2);
  EXPECT_THAT(set_states(j, test::kRotorAtSpeed), ElementsAreArray({0.0, 0.0}));
  EXPECT_THAT(set_states(j, test::kRotor), IsEmpty());
  EXPECT_EQ(state(test::kRotor), stopped_at);
  press_g();
  steps(1);
  EXPECT_NEAR(state(test::kRotor), 0.0002, 1e-15) << "the blades jump to phase 0 on the start";
}

TEST_F(InstrumentsTest, RotorNeedlesFollowTheLevelAndHoldAtZero) {
  steps(1);
  rotor().level = 0.6;
  steps(1);
  EXPECT_EQ(state(test::kRotorGaugeLeft), 0.6);
  EXPECT_EQ(state(test::kRotorGaugeRight), 0.6);
  rotor().level = 0.0;   // engine off: no idle level either
  steps(1);
  EXPECT_EQ(state(test::kRotorGaugeLeft), 0.6);
  EXPECT_EQ(state(test::kRotorGaugeRight), 0.6);
}

TEST_F(InstrumentsTest, NavigationModeIndicators) {
  const struct {
    unsigned modes;
    double killrot, holdalt, hlevel;
  } cases[] = {
      {(1u << NAVMODE_KILLROT) | (1u << NAVMODE_HLEVEL), 1.0, 0.0, 1.0},
      {1u << NAVMODE_HOLDALT, 0.0, 1.0, 0.0},
      {1u << NAVMODE_PROGRADE, 0.0, 0.0, 0.0},
  };
  for (const auto &c : cases) {
    v->navmodes = c.modes;
    steps(1);
    EXPECT_EQ(state(test::kKillrot), c.killrot) << c.modes;
    EXPECT_EQ(state(test::kHoldalt), c.holdalt) << c.modes;
    EXPECT_EQ(state(test::kHlevel), c.hlevel) << c.modes;
  }
}

TEST_F(InstrumentsTest, PitchNeedleAndAttitudeBallClampWhereTheyShould) {
  const struct {
    double pitch, bank, needle, ball_pitch, ball_bank;
  } cases[] = {
      {0.0, 0.0, 0.5, 0.5, 0.5},
      {1.2, 0.0, 1.0, 0.7, 0.5},
      {-1.2, 0.0, 0.0, 0.3, 0.5},
      {0.4, 0.6, 0.7, 3.4 / 6, 0.6},
      {0.0, -3.1, 0.5, 0.5, 0.0},
      {0.0, 3.1, 0.5, 0.5, 1.0},
  };
  for (const auto &c : cases) {
    attitude(0.0, c.pitch, c.bank);
    steps(1);
    EXPECT_NEAR(state(test::kPitchNeedle), c.needle, 1e-12) << c.pitch;
    EXPECT_NEAR(state(test::kAttitudePitch), c.ball_pitch, 1e-12) << c.pitch;
    EXPECT_NEAR(state(test::kAttitudeBank), c.ball_bank, 1e-12) << c.bank;
  }
}

TEST_F(InstrumentsTest, AirspeedNeedle) {
  const struct {
    double airspeed, state;
  } cases[] = {{0.0, 1.0}, {100.0, 0.4}, {166.0, (600 - 166 * 3.6) / 600}, {200.0, 0.0}, {1000.0, 0.0}};
  for (const auto &c : cases) {
    fly(500.0, c.airspeed);
    steps(1);
    EXPECT_NEAR(state(test::kAirspeed), c.state, 1e-12) << c.airspeed;
  }
}

// The compass shows the focus vessel's heading over 6.25, unwrapped, and keeps its last reading
// when there is no focus.
TEST_F(InstrumentsTest, CompassShowsTheFocusVesselsHeading) {
  const double just_below_full = 2 * M_PI - 1e-9;
  for (double hdg : {0.0, 1.0, 3.0, just_below_full}) {
    attitude(hdg, 0.0, 0.0);
    steps(1);
    EXPECT_NEAR(state(test::kCompass), hdg / 6.25 + 0.001, 1e-9) << hdg;
  }
  EXPECT_GT(state(test::kCompass), 1.0) << "no wrap";

  sim::Vessel *other = world->create_vessel("Other", "TavrinClean", nullptr);
  sim::place_in_flight(*other, 0.0, 0.0, 800.0, 2.0, 0.0, 0.0, Vec3(0, 0, 10));
  world->focus = other;
  attitude(0.5, 0.0, 0.0);
  steps(1);
  EXPECT_NEAR(state(test::kCompass), 2.0 / 6.25 + 0.001, 1e-9) << "the focus vessel's heading, not its own";
  world->focus = nullptr;
  attitude(1.5, 0.0, 0.0);
  steps(1);
  EXPECT_NEAR(state(test::kCompass), 2.0 / 6.25 + 0.001, 1e-9) << "no focus: the last heading stays";
}

// The wheel phase advances with the airspeed, capped at 40 m/s, in flight too, but the wheels
// are only set while they touch the ground.
TEST_F(InstrumentsTest, WheelsRollOnTheGroundOnly) {
  roll(100.0);
  std::vector<double> seen = set_states(journal_steps(9), test::kWheels);
  ASSERT_EQ(seen.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(seen[i], (i + 1) * 40.0 / 300.0, 1e-12);
  EXPECT_GT(seen[7], 1.0) << "passes 1 by less than one increment before the wrap";
  EXPECT_NEAR(seen[8], 40.0 / 300.0, 1e-12);

  fly(500.0, 10.0);
  EXPECT_THAT(set_states(journal_steps(3), test::kWheels), IsEmpty());
  roll(10.0);
  steps(1);
  EXPECT_NEAR(state(test::kWheels), 40.0 / 300.0 + 4 * 10.0 / 300.0, 1e-12) << "it rolled on in flight";

  land();   // at rest: airspeed exactly 0
  const double before = state(test::kWheels);
  EXPECT_THAT(set_states(journal_steps(2), test::kWheels), IsEmpty());
  EXPECT_EQ(state(test::kWheels), before);
}

// Each altimeter count moves by one per step towards the altitude, and the needles get the
// states from before the counts moved.
TEST_F(InstrumentsTest, AltimeterCatchesUpOneTurnPerStep) {
  fly(3500.0, 0.0);
  const sim::Journal &up = journal_steps(5);
  const std::vector<double> fine = set_states(up, test::kAltimeterFine);
  ASSERT_EQ(fine.size(), 5u);
  const double want_fine[] = {3.5, 2.5, 1.5, 0.5, 0.5};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(fine[i], want_fine[i], 1e-12) << i;
  for (double c : set_states(up, test::kAltimeterCoarse)) EXPECT_NEAR(c, 0.35, 1e-12);

  fly(1500.0, 0.0);
  const std::vector<double> down = set_states(journal_steps(3), test::kAltimeterFine);
  EXPECT_NEAR(down[0], -1.5, 1e-12);
  EXPECT_NEAR(down[1], -0.5, 1e-12);
  EXPECT_NEAR(down[2], 0.5, 1e-12);

  fly(-50.0, 0.0);
  steps(5);
  EXPECT_NEAR(state(test::kAltimeterFine), -0.05, 1e-12) << "below 0 m both counts settle at 0";
  EXPECT_NEAR(state(test::kAltimeterCoarse), -0.005, 1e-12);
}

TEST_F(InstrumentsTest, ClockAdvancesPerStepWithTheTimeAcceleration) {
  const struct {
    double warp, per_step;
  } cases[] = {{1.0, 0.0004}, {10.0, 0.004}, {0.0, 0.0}};
  for (const auto &c : cases) {
    world->time_accel = c.warp;
    steps(1);
    const double before = state(test::kClockSeconds);
    steps(3);
    EXPECT_NEAR(state(test::kClockSeconds) - before, 3 * c.per_step, 1e-12) << c.warp;
  }
}

// The carry is 0.016666666, not 1/60: sixty of them stay below a full turn, so the middle hand
// wraps on the 61st.
TEST_F(InstrumentsTest, MiddleHandWrapsOnThe61stIncrement) {
  world->time_accel = 10.0;
  int increments = 0;
  double minutes = state(test::kClockMinutes);
  while (state(test::kClockHours) == 0.0 && increments < 70) {
    steps(1);
    if (state(test::kClockMinutes) != minutes) {
      ++increments;
      if (increments == 60) {
        EXPECT_NEAR(state(test::kClockMinutes), 0.99999996, 1e-12);
      }
      minutes = state(test::kClockMinutes);
    }
  }
  EXPECT_EQ(increments, 61);
  EXPECT_EQ(state(test::kClockMinutes), 0.0);
  EXPECT_EQ(state(test::kClockHours), 0.016666666);
}

}  // namespace
