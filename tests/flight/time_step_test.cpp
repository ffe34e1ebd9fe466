// The flight management sections of the time step and the order of the whole step, against a
// frozen host.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/flight/step_fixture.h"

namespace {

using ::testing::ElementsAreArray;

class TimeStepTest : public test::StepTest {};

struct BuildThrust {
  const char *build;
  double start, flight;   // rotor limit from the engine command and in the envelope [N]
};
const BuildThrust kThrust[] = {
    {"TavrinArmed", 550000.0, 750000.0}, {"TavrinClean", 950000.0, 950000.0}, {"TavrinTanks", 950000.0, 950000.0}};

const double kNormalCw[4] = {0.3, 0.3, 2.0, 1.4};
const double kHighCw[4] = {999, 999, 999, 999};

TEST_F(TimeStepTest, TimeAccelerationAboveTenIsCappedToTen) {
  const struct {
    double warp, after;
    size_t requests;
  } cases[] = {{10.5, 10.0, 1}, {10.0, 10.0, 0}, {1.0, 1.0, 0}, {100.0, 10.0, 1}};
  v = create("TavrinClean");
  for (const auto &c : cases) {
    world->time_accel = c.warp;
    const sim::Journal &j = journal_steps();
    EXPECT_EQ(world->time_accel, c.after) << c.warp;
    EXPECT_EQ(j.args_of("oapiSetTimeAcceleration").size(), c.requests) << c.warp;
    if (c.requests) {
      const auto calls = j.calls();
      ASSERT_GE(calls.size(), 2u);
      EXPECT_EQ(calls[0], "oapiGetTimeAcceleration") << "capped in the step's first section";
      EXPECT_EQ(calls[1], "oapiSetTimeAcceleration") << "capped in the step's first section";
    }
  }
}

TEST_F(TimeStepTest, AttitudeAuthorityFollowsGroundContactEveryStep) {
  v = create("TavrinArmed");
  const struct {
    bool on_ground;
    double max0;
  } sequence[] = {{true, 0.0}, {false, 99000.0}, {false, 99000.0}, {true, 0.0}, {false, 99000.0}};
  for (const auto &s : sequence) {
    if (s.on_ground) {
      land();
    } else {
      fly(500.0, 50.0);
    }
    const sim::Journal &j = journal_steps();
    // the twelve calls: pitch up, pitch down, bank left, bank right, yaw left, yaw right, the
    // two thrusters of each in turn, which is the order they were created in
    std::vector<std::string> want;
    for (int t = 1; t <= 12; ++t) want.push_back("th" + std::to_string(t) + ", " + sim::jnum(s.max0));
    std::vector<std::string> attitude;
    for (const std::string &a : j.args_of("SetThrusterMax0"))
      if (a.compare(0, 4, "th0,") != 0) attitude.push_back(a);
    EXPECT_THAT(attitude, ElementsAreArray(want)) << (s.on_ground ? "on the ground" : "in flight");
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(v->thrusters[t]->max0, s.max0);
  }
}

// The envelope's boundaries, with the rotor at full speed so that the flight case can apply.
TEST_F(TimeStepTest, SpeedAndAltitudeEnvelopeAtItsBoundaries) {
  const struct {
    double airspeed, altitude;
    bool inside;
    size_t set_cw_calls;
  } cases[] = {
      {149.99, 500.0, true, 1},    {150.0, 500.0, false, 1},    {150.01, 500.0, false, 1},
      {100.0, 9999.99, true, 1},   {100.0, 10000.0, false, 1},  {149.99, 9999.99, true, 1},
      {200.0, 12000.0, false, 2},  {0.0, 500.0, true, 1},
  };
  for (const BuildThrust &b : kThrust) {
    reset_world();
    v = create(b.build);
    spool_up();
    for (const auto &c : cases) {
      fly(c.altitude, c.airspeed);
      const sim::Journal &j = journal_steps();
      SCOPED_TRACE(std::string(b.build) + " at " + std::to_string(c.airspeed) + " m/s, " +
                   std::to_string(c.altitude) + " m");
      EXPECT_THAT(v->cw, ElementsAreArray(c.inside ? kNormalCw : kHighCw));
      EXPECT_EQ(rotor().max0, c.inside ? b.flight : 0.0);
      EXPECT_EQ(j.args_of("SetCW").size(), c.set_cw_calls);
    }
  }
}

// After an overspeed the high drag and the zero rotor limit stay through the whole spool-up and
// return to normal on the first step that finds the rotor at exactly full speed, which is the
// step after the 500th spool step from a stopped rotor.
TEST_F(TimeStepTest, OverspeedDragStaysUntilAStepAtFullRotorSpeed) {
  for (const BuildThrust &b : kThrust) {
    reset_world();
    v = create(b.build);
    SCOPED_TRACE(b.build);
    fly(500.0, 150.0);
    steps(test::kRunDownSteps);
    press_g();
    EXPECT_EQ(rotor().max0, b.start);
    steps(1);   // spool step 1, still too fast
    EXPECT_EQ(rotor().max0, 0.0);
    fly(500.0, 100.0);
    steps(test::kSpoolUpSteps - 1);   // spool steps 2 .. 500
    EXPECT_THAT(v->cw, ElementsAreArray(kHighCw));
    EXPECT_EQ(rotor().max0, 0.0);
    steps(1);
    EXPECT_THAT(v->cw, ElementsAreArray(kNormalCw));
    EXPECT_EQ(rotor().max0, b.flight);
  }
}

TEST_F(TimeStepTest, WithTheEngineOffTheHighDragNeverClears) {
  v = create("TavrinTanks");
  fly(500.0, 150.0);
  steps(1);
  fly(500.0, 20.0);
  steps(1000);
  EXPECT_THAT(v->cw, ElementsAreArray(kHighCw));
  EXPECT_EQ(rotor().max0, 0.0);
}

// During the spool-up the rotor has the start command's limit; it changes to the flight limit
// (only TavrinArmed's differs) on the first step with the rotor at full speed.
TEST_F(TimeStepTest, SpoolUpReachesFullSpeedOnThe500thStep) {
  for (const BuildThrust &b : kThrust) {
    reset_world();
    v = create(b.build);
    SCOPED_TRACE(b.build);
    steps(test::kRunDownSteps);
    press_g();
    steps(test::kSpoolUpSteps);
    EXPECT_EQ(rotor().max0, b.start);
    EXPECT_EQ(state(test::kRotorAtSpeed), 0.0) << "not yet at speed";
    steps(1);
    EXPECT_EQ(rotor().max0, b.flight);
    EXPECT_EQ(state(test::kRotorAtSpeed), 1.0);
  }
}

// A restart during the run-down climbs back through 0.0997 and 0.0999 rather than 0.0998: a
// comparison with any tolerance would take the last for full speed; only exactly 0.1 counts.
TEST_F(TimeStepTest, RestartDuringRunDownWaitsForExactlyFullSpeed) {
  v = create("TavrinArmed");
  spool_up();
  steps(1);
  press_g();
  steps(1);   // 0.1 - 0.0003
  press_g();
  steps(1);   // + 0.0002: just short of 0.1
  EXPECT_EQ(rotor().max0, 550000.0);
  steps(1);   // sees the value just short of 0.1, then caps it at 0.1
  EXPECT_EQ(rotor().max0, 550000.0);
  EXPECT_EQ(state(test::kRotorAtSpeed), 1.0) << "last lit before the stop";
  steps(1);
  EXPECT_EQ(rotor().max0, 750000.0);
}

// With the engine off the rotor turns while the spool runs down and stands still from the step
// in which it reaches 0: 334 steps from full speed, 4 from the load value.
TEST_F(TimeStepTest, SpoolDownStepsCounted) {
  v = create("TavrinArmed");
  const sim::Journal &fresh = journal_steps(test::kRunDownSteps);
  EXPECT_EQ(set_states(fresh, test::kRotor).size(), 3u) << "0.001 runs down within 4 steps";

  steps(10);
  press_g();
  steps(test::kSpoolUpSteps + 5);
  press_g();
  const sim::Journal &down = journal_steps(334);
  EXPECT_EQ(set_states(down, test::kRotor).size(), 333u) << "still turning after 333 steps, stopped on the 334th";
  const std::vector<double> at_speed = set_states(journal_steps(1), test::kRotorAtSpeed);
  EXPECT_THAT(at_speed, ElementsAreArray({0.0})) << "the indicator goes dark once the rotor stands";
}

TEST_F(TimeStepTest, RunningEngineRaisesAZeroRotorLevelToIdle) {
  v = create("TavrinClean");
  steps(1);
  rotor().level = 0.0;
  steps(1);
  EXPECT_EQ(rotor().level, 0.0) << "engine off: left alone";
  press_g();
  rotor().level = 0.0;
  steps(1);
  EXPECT_EQ(rotor().level, 0.01);
  rotor().level = 0.4;
  steps(1);
  EXPECT_EQ(rotor().level, 0.4) << "a level above zero is the pilot's";
}

// The host calls that change something, in the order one step makes them: the sections run in
// their fixed order. The state makes every section act: rotor at speed, wheels touching the
// ground while rolling, kill-rotation on.
TEST_F(TimeStepTest, SectionsRunInTheirFixedOrder) {
  for (const BuildThrust &b : kThrust) {
    reset_world();
    v = create(b.build);
    spool_up();
    roll(10.0);
    v->navmodes = 1u << NAVMODE_KILLROT;
    const sim::Journal &j = journal_steps();
    std::vector<std::string> got;
    for (const auto &e : j.entries) {
      if (e.call == "SetAnimation") got.push_back("anim " + e.args.substr(0, e.args.find(',')));
      if (e.call == "SetThrusterMax0") got.push_back("max0 " + e.args.substr(0, e.args.find(',')));
      if (e.call == "SetCW" || e.call == "SetCameraOffset" || e.call == "SetThrusterLevel") got.push_back(e.call);
    }
    std::vector<std::string> want;
    for (int t = 1; t <= 12; ++t) want.push_back("max0 th" + std::to_string(t));   // attitude authority
    want.insert(want.end(), {"SetCW", "max0 th0"});                                   // envelope
    auto anim = [&](UINT a) { want.push_back("anim " + std::to_string(a)); };
    anim(test::kRotorGaugeLeft);
    anim(test::kRotorGaugeRight);
    anim(test::kRotorAtSpeed);
    anim(test::kKillrot);
    anim(test::kHoldalt);
    anim(test::kHlevel);
    anim(test::kPitchNeedle);
    anim(test::kCompass);
    anim(test::kWheels);
    anim(test::kRotor);
    want.push_back("SetCameraOffset");
    anim(test::kAltimeterFine);
    anim(test::kAltimeterCoarse);
    anim(test::kClockSeconds);
    anim(test::kClockMinutes);
    anim(test::kClockHours);
    anim(test::kAttitudePitch);
    anim(test::kAttitudeBank);
    anim(test::kAirspeed);
    EXPECT_THAT(got, ElementsAreArray(want)) << b.build;
  }
}

}  // namespace
