// The pilot's keys as flight-plan actions: hover steps, attitude inputs held across key repeats,
// toggles that read the vessel's state, and the keys that only steer the session.
#include <gtest/gtest.h>

#include "sim/cli/fly/pilot.h"
#include "sim/scenario/flight_plan.h"
#include "sim/world/pilot_controls.h"
#include "tests/support/host_fixture.h"

namespace {

using sim::fly::Command;
using sim::fly::KeyPress;
using sim::fly::Pilot;
using sim::scenario::Action;

class PilotTest : public test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    v = create("TavrinArmed");
    world->simt = 12.5;
  }
  std::optional<Action> press(Command c, double real_time = 0, char key = 0) {
    return pilot.press(KeyPress{c, key}, *world, *v, real_time);
  }
  sim::Vessel *v = nullptr;
  Pilot pilot;
};

TEST_F(PilotTest, ActionsHappenAtTheCurrentSimulatedTime) {
  const auto a = press(Command::kModuleKey, 0, 'J');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, Action::kKey);
  EXPECT_EQ(a->key, 0x24u);
  EXPECT_EQ(a->trigger.kind, sim::scenario::Trigger::kAt);
  EXPECT_EQ(a->trigger.value, 12.5);
}

TEST_F(PilotTest, HoverMovesToTheNextStepFromTheLevelNowWithinZeroToOne) {
  const struct {
    double level;
    Command command;
    double want;
  } cases[] = {
      {0.0, Command::kHoverUp, 0.05},
      {0.01, Command::kHoverUp, 0.05},    // from the engine's idle level to the first step
      {0.6234, Command::kHoverUp, 0.65},  // from an autopilot's level to the next step
      {0.65, Command::kHoverUp, 0.7},
      {0.98, Command::kHoverUp, 1.0},
      {1.0, Command::kHoverUp, 1.0},
      {0.5, Command::kHoverDown, 0.45},
      {0.6234, Command::kHoverDown, 0.6},
      {0.01, Command::kHoverDown, 0.0},
      {0.0, Command::kHoverDown, 0.0},
      {0.7, Command::kHoverCut, 0.0},
  };
  for (const auto &c : cases) {
    sim::scenario::set_hover_level(*v, c.level);
    const auto a = press(c.command);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Action::kHover);
    EXPECT_EQ(a->value, c.want) << "from " << c.level << ": a step is written as its short decimal";
    EXPECT_EQ(a->duration, 0.0);
  }
}

TEST_F(PilotTest, AttitudeInputIsHeldLongerAfterTheFirstPressThanAfterARepeat) {
  world->time_accel = 10;
  // first press: long enough to bridge the terminal's delay before it repeats
  auto a = press(Command::kPitchUp, 100.0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, Action::kAttitude);
  EXPECT_EQ(a->axis, 0);
  EXPECT_EQ(a->value, sim::fly::kAttitudeInput);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kFirstPressHold * 10) << "counted in simulated seconds";
  // a repeat within the hold
  a = press(Command::kPitchUp, 100.5);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kRepeatHold * 10);
  a = press(Command::kPitchUp, 100.6);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kRepeatHold * 10);
  // the other way on the same axis is a new press
  a = press(Command::kPitchDown, 100.65);
  EXPECT_EQ(a->value, -sim::fly::kAttitudeInput);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kFirstPressHold * 10);
  // a press after the hold ran out is a new press too
  a = press(Command::kPitchDown, 100.65 + sim::fly::kFirstPressHold + 0.01);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kFirstPressHold * 10);
  // each axis keeps its own hold
  a = press(Command::kYawLeft, 101.3);
  EXPECT_EQ(a->axis, 1);
  EXPECT_DOUBLE_EQ(a->duration, sim::fly::kFirstPressHold * 10);
  a = press(Command::kBankRight, 101.3);
  EXPECT_EQ(a->axis, 2);
  EXPECT_EQ(a->value, -sim::fly::kAttitudeInput);
}

TEST_F(PilotTest, TogglesReadTheStateTheyChange) {
  auto a = press(Command::kHoldAltitude);
  EXPECT_EQ(a->kind, Action::kNavmode);
  EXPECT_EQ(a->navmode, NAVMODE_HOLDALT);
  EXPECT_TRUE(a->on);
  sim::engage_navmode(*v, NAVMODE_HOLDALT);
  EXPECT_FALSE(press(Command::kHoldAltitude)->on);
  EXPECT_EQ(press(Command::kKillRotation)->navmode, NAVMODE_KILLROT);
  EXPECT_EQ(press(Command::kLevelHorizon)->navmode, NAVMODE_HLEVEL);

  a = press(Command::kCamera);
  EXPECT_EQ(a->kind, Action::kCamera);
  EXPECT_TRUE(a->on);
  world->camera_internal = true;
  EXPECT_FALSE(press(Command::kCamera)->on);
}

TEST_F(PilotTest, TimeAccelerationMovesByTenWithinTheHostsRange) {
  const struct {
    double from;
    Command command;
    double want;   // 0: no action
  } cases[] = {
      {1, Command::kTimeFaster, 10},        {10, Command::kTimeFaster, 100},   // the module caps it later
      {10, Command::kTimeSlower, 1},        {1, Command::kTimeSlower, 0.1},
      {0.1, Command::kTimeSlower, 0},       {100000, Command::kTimeFaster, 0},
      {50000, Command::kTimeFaster, 100000},
  };
  for (const auto &c : cases) {
    world->time_accel = c.from;
    const auto a = press(c.command);
    if (c.want == 0) {
      EXPECT_FALSE(a) << "from x" << c.from;
      continue;
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Action::kTimeAccel);
    EXPECT_DOUBLE_EQ(a->value, c.want) << "from x" << c.from;
  }
}

TEST_F(PilotTest, PauseAndQuitSteerTheSessionOnly) {
  EXPECT_FALSE(press(Command::kPause));
  EXPECT_TRUE(pilot.paused);
  EXPECT_FALSE(press(Command::kPause));
  EXPECT_FALSE(pilot.paused);
  EXPECT_FALSE(press(Command::kNone));
  EXPECT_FALSE(press(Command::kQuit));
  EXPECT_TRUE(pilot.quit);
}

}  // namespace
