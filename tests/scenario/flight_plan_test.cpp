// The flight plan flown in a frozen world: when actions fire and what they leave behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/scenario/flight_plan.h"
#include "sim/scenario/scenario.h"
#include "tests/support/host_fixture.h"

namespace {

using sim::scenario::FlightPlan;
using sim::scenario::PlanError;

// Flies short flight plans in a test world and checks when actions fire and what they change.
// load() sets plan lines behind this one-ship scenario and replaces the fixture's plan with the
// parsed result; fly_until() then alternates a plan update with a world step and logs what fires.
// The world and the log outlive a load(), so a second plan goes on from the simulated time already
// reached. The vessel itself has to be created in the world, since load() takes just the plan from
// the text.
const char *const kShip = "BEGIN_SHIPS\nTavrin:TavrinClean\n  STATUS Landed Earth\nEND\nEND_SHIPS\n";

class FlightPlanTest : public test::HostTest {
 protected:
  // A plan read from flight-plan lines, for the vessel "Tavrin".
  void load(const std::string &lines) {
    // END_FLIGHTPLAN is appended directly, so the lines passed in must end with a newline.
    const auto s = sim::scenario::parse_scenario(std::string(kShip) + "BEGIN_FLIGHTPLAN\n" + lines + "END_FLIGHTPLAN\n",
                                                 "plan.scn");
    plan = std::make_unique<FlightPlan>(s.plan, "Tavrin");
  }
  // Runs the plan and the frame, as the program does, until simulated time t.
  void fly_until(double t) {
    // The margin keeps rounding in the summed steps from adding a frame. The frame at t itself
    // does not run: with 0.1 s steps, fly_until(1) makes its last update at 0.9 s.
    while (world->simt < t - 1e-9) {
      plan->update(*world, [&](const sim::scenario::Action &a) { fired.push_back({world->simt, a.line}); });
      world->step();
    }
  }
  std::unique_ptr<FlightPlan> plan;
  std::vector<std::pair<double, int>> fired;   // simulated time, plan line
};

TEST_F(FlightPlanTest, ActionsFireInOrderAtTheirTimesAndAfterTheirPredecessors) {
  create("TavrinClean");
  world->settings.frame_rate = 10;   // 0.1 s steps
  // The first three lines fire together at 1.0 s and leave the acceleration at 4, so the next
  // frames fall at 1.4, 1.8 and 2.2 s. The last line is due at 1.0 + 1 = 2.0 s and fires in the
  // first frame past that.
  load("AT 1 TIMEACC 2\nAFTER 0 TIMEACC 3\nAT 0.5 TIMEACC 4\nAFTER 1 END\n");
  fly_until(5);
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_NEAR(fired[0].first, 1.0, 1e-9);
  EXPECT_NEAR(fired[1].first, 1.0, 1e-9) << "AFTER 0 fires in the same frame";
  EXPECT_NEAR(fired[2].first, 1.0, 1e-9) << "an AT already past fires as soon as its turn comes";
  EXPECT_NEAR(fired[3].first, 2.2, 1e-9) << "AFTER counts from the previous action; at 4x the steps are 0.4 s";
  EXPECT_TRUE(plan->ended());
  EXPECT_DOUBLE_EQ(world->time_accel, 4);
}

TEST_F(FlightPlanTest, KeyIsAPressThenARelease) {
  create("TavrinClean");
  std::vector<std::pair<DWORD, bool>> keys;
  world->on_key = [&](sim::Vessel &, DWORD k, bool down, int) { keys.push_back({k, down}); };
  load("AT 0 KEY G\nAT 0 KEY 0x25\n");
  fly_until(0.1);
  // Both lines fire in the same frame, yet the first key is released before the second goes down.
  const std::vector<std::pair<DWORD, bool>> want = {{0x22, true}, {0x22, false}, {0x25, true}, {0x25, false}};
  EXPECT_EQ(keys, want);
}

TEST_F(FlightPlanTest, HoverRampsToItsLevelAndAnotherHoverReplacesTheRamp) {
  sim::Vessel *v = create("TavrinClean");
  ASSERT_NE(v->group(THGROUP_HOVER), nullptr);
  const sim::Thruster *t = v->group(THGROUP_HOVER)->thrusters.front();   // the rotor; the engine stays off
  world->settings.frame_rate = 10;
  load("AT 0 HOVER 0.8 OVER 2\nAT 3 HOVER 0.2 OVER 4\nAT 4 HOVER 0.5\n");
  // The extra microsecond lets the frame at 1.0 s run, halfway up the 2 s ramp: 0.8 * 1 / 2 = 0.4.
  fly_until(1.0 + 1e-6);
  EXPECT_NEAR(t->level, 0.4, 1e-9);
  fly_until(2.5);
  EXPECT_DOUBLE_EQ(t->level, 0.8) << "the ramp ends on its level";
  fly_until(6);
  EXPECT_DOUBLE_EQ(t->level, 0.5) << "a later setting stops the earlier ramp";
}

TEST_F(FlightPlanTest, InputsLastTheirDurationAndANewerOneOnTheSameControlReplacesIt) {
  sim::Vessel *v = create("TavrinClean");
  world->settings.frame_rate = 10;
  load("AT 0 PITCH -0.5 FOR 1\nAT 0 BANK 0.25 FOR 3\nAT 0.5 PITCH 1 FOR 2\nAT 0 ELEVATOR 0.3 FOR 0.2\n");
  fly_until(0.3);
  EXPECT_DOUBLE_EQ(v->input.attitude[0], -0.5);
  EXPECT_DOUBLE_EQ(v->input.attitude[2], 0.25);
  EXPECT_DOUBLE_EQ(v->input.elevator, 0.0) << "the elevator input has run out";
  // The first pitch input would end at 1.0 s; the second runs from 0.5 to 2.5 s and must still
  // hold here.
  fly_until(1.5);
  EXPECT_DOUBLE_EQ(v->input.attitude[0], 1.0) << "the first pitch input's end does not cancel the second";
  fly_until(3.5);
  EXPECT_DOUBLE_EQ(v->input.attitude[0], 0.0);
  EXPECT_DOUBLE_EQ(v->input.attitude[2], 0.0);
  EXPECT_TRUE(plan->done());
}

TEST_F(FlightPlanTest, ConditionsWatchWhatTheHostObserves) {
  create_in_flight("TavrinClean", 120.0, sim::Vec3(0, 0, 30));
  load("WHEN ALT > 150 END\nWHEN ALT < 150 NAVMODE ON HOLDALT\nWHEN AIRSPEED >= 30 NAVMODE ON KILLROT\n"
       "WHEN AIRBORNE CAMERA COCKPIT\nWHEN EXISTS Wingman END\n");
  // the first line waits: nothing after it fires
  fly_until(1);
  EXPECT_TRUE(fired.empty());
  load("WHEN ALT < 150 NAVMODE ON HOLDALT\nWHEN AIRSPEED >= 30 NAVMODE ON KILLROT\nWHEN AIRBORNE CAMERA COCKPIT\n"
       "WHEN EXISTS Wingman END\n");
  fired.clear();
  fly_until(2);
  sim::Vessel *v = world->find_vessel("Tavrin");
  EXPECT_EQ(v->navmodes, (1u << NAVMODE_HOLDALT) | (1u << NAVMODE_KILLROT));
  EXPECT_TRUE(world->camera_internal);
  EXPECT_TRUE(v->hud_registered) << "entering the cockpit view ran the vessel's clbkLoadVC";
  EXPECT_EQ(fired.size(), 3u) << "waits for the wingman";
  world->create_vessel("Wingman", "TavrinClean", nullptr);
  fly_until(2.5);
  EXPECT_TRUE(plan->ended());
}

TEST_F(FlightPlanTest, LandedAndNavmodeOff) {
  sim::Vessel *v = create("TavrinClean");
  v->navmodes = 1u << NAVMODE_HLEVEL;
  // The ship is on the ground, so the first line keeps waiting and holds back the second, whose
  // own condition is already met.
  load("WHEN AIRBORNE END\nWHEN LANDED NAVMODE OFF HLEVEL\n");
  fly_until(0.5);
  EXPECT_TRUE(fired.empty());
  load("WHEN LANDED NAVMODE OFF HLEVEL\n");
  fly_until(1);
  EXPECT_EQ(v->navmodes, 0u);
}

TEST_F(FlightPlanTest, ContactIsTouchingTheGroundAndLandedIsTheSettledState) {
  sim::Vessel *v = create("TavrinClean");
  v->landed = false;   // on its wheels, not yet settled
  load("WHEN LANDED END\n");
  fly_until(0.5);
  EXPECT_TRUE(fired.empty()) << "contact alone is not landed";
  load("WHEN CONTACT KEY G\nWHEN AIRBORNE END\n");
  fly_until(1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_FALSE(plan->ended()) << "in contact: not airborne";
  v->landed = true;
  load("WHEN LANDED END\n");
  fly_until(1.5);
  EXPECT_TRUE(plan->ended());
}

TEST_F(FlightPlanTest, EngineAndRotorTriggersFollowWhatTheModuleShows) {
  sim::Vessel *v = create("TavrinClean");
  world->settings.frame_rate = 10;   // 0.1 s steps; the spool takes 500 steps
  double ready_state = -1;
  load("WHEN ENGINE OFF TIMEACC 1\nAT 1 KEY G\nWHEN ENGINE ON TIMEACC 1\nWHEN ROTOR READY KEY G\n"
       "WHEN ENGINE OFF END\n");
  // Written out instead of calling fly_until() because the indicator must be sampled as the line
  // fires: that same line's G stops the engine again. The plan needs about 1 + 500 * 0.1 = 51 s,
  // and the 100 s bound ends the loop if a trigger never comes.
  while (!plan->ended() && world->simt < 100) {
    plan->update(*world, [&](const sim::scenario::Action &a) {
      fired.push_back({world->simt, a.line});
      if (a.text == "WHEN ROTOR READY KEY G") ready_state = v->animations[sim::scenario::kRotorAtSpeedAnimation].state;
    });
    world->step();
  }
  ASSERT_EQ(fired.size(), 5u);
  EXPECT_NEAR(fired[0].first, 0.0, 1e-9) << "a stopped engine is off from the start";
  EXPECT_NEAR(fired[2].first, 1.0, 1e-9) << "the engine runs as soon as G is taken";
  EXPECT_NEAR(fired[3].first, 51.0, 0.25) << "at full speed, 500 steps after the start";
  EXPECT_DOUBLE_EQ(ready_state, 1.0) << "the at-speed indicator is lit";
  EXPECT_NEAR(fired[4].first, fired[3].first, 1e-9) << "G again stops it at once";
}

TEST_F(FlightPlanTest, AnActionWhoseVesselIsGoneIsAFlightFailure) {
  sim::Vessel *v = create("TavrinClean");
  load("AT 1 KEY G\n");
  // v dangles from here on. The plan looks for its vessel when the action fires at 1 s, and the
  // exception passes out through fly_until().
  world->destroy_vessel(v);
  EXPECT_THROW(fly_until(2), PlanError);
}

}  // namespace
