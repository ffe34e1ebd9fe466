// Actions written back as plan lines read back as the same actions, and a recording is the
// scenario with its plan replaced.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/cli/fly/plan_text.h"
#include "sim/scenario/plan_line.h"
#include "sim/scenario/tokens.h"

namespace {

using sim::scenario::Action;
using sim::fly::plan_text;

// Actions are written with plan_text, parsed again through this helper, and compared field by
// field, so the writer is checked against the parser that a replay uses. Values are compared for
// equality and not within a tolerance, because a trigger time that is off by one rounding step
// could fall on another frame. The last test does the same for a whole scenario: write_recording
// puts new plan lines into an old text and parse_scenario reads the result.
Action read_back(const std::string &line) {
  return sim::scenario::parse_plan_line(sim::scenario::Tokens(line, "test", 1));
}

// Simulated time as the world sums it: steps of 1/6 s at 10x and 60 Hz, never a round number.
double summed_time(int steps) {
  double t = 0;
  // Adding step by step gathers rounding error that a single multiplication would not, so the sum
  // is likely to need all its digits in the text.
  for (int i = 0; i < steps; ++i) t += 10.0 / 60.0;
  return t;
}

TEST(PlanText, EveryActionReadsBackExactly) {
  struct Case {
    Action::Kind kind;
    double value, duration;
    int axis, navmode;
    bool on;
    DWORD key;
    // Rows that leave this out keep -1, which stands for no altitude given; the row with 312.5
    // checks that a given one survives.
    double hold_altitude = -1;
  };
  const Case cases[] = {
      {Action::kKey, 0, 0, 0, 0, false, 0x22},             // G
      {Action::kKey, 0, 0, 0, 0, false, 0x58},             // a code without a letter
      {Action::kHover, 0.1 + 0.2, 0, 0, 0, false, 0},      // 0.30000000000000004
      {Action::kHover, 1, 0, 0, 0, false, 0},
      {Action::kHover, 0.65, 2.5, 0, 0, false, 0},
      {Action::kClimb, -4, 0, 0, 0, false, 0},
      {Action::kAttitude, -1, 0.55 * 10, 0, 0, false, 0},
      {Action::kAttitude, 1, 1.0 / 3, 1, 0, false, 0},
      {Action::kAttitude, -0.3, 5, 2, 0, false, 0},
      {Action::kElevator, 0.25, 7, 0, 0, false, 0},
      {Action::kNavmode, 0, 0, 0, NAVMODE_HOLDALT, true, 0},
      {Action::kNavmode, 0, 0, 0, NAVMODE_HOLDALT, true, 0, 312.5},
      {Action::kNavmode, 0, 0, 0, NAVMODE_KILLROT, false, 0},
      {Action::kCamera, 0, 0, 0, 0, true, 0},
      {Action::kCamera, 0, 0, 0, 0, false, 0},
      {Action::kTimeAccel, 0.1, 0, 0, 0, false, 0},
      {Action::kTimeAccel, 100000, 0, 0, 0, false, 0},
      {Action::kEnd, 0, 0, 0, 0, false, 0},
  };
  for (const Case &c : cases) {
    Action a;
    a.kind = c.kind;
    a.value = c.value;
    a.duration = c.duration;
    a.axis = c.axis;
    a.navmode = c.navmode;
    a.on = c.on;
    a.key = c.key;
    a.hold_altitude = c.hold_altitude;
    a.trigger.value = summed_time(1234);
    const std::string text = plan_text(a);
    const Action b = read_back(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(b.trigger.kind, sim::scenario::Trigger::kAt);
    EXPECT_EQ(b.trigger.value, a.trigger.value);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.value, a.value);
    EXPECT_EQ(b.duration, a.duration);
    EXPECT_EQ(b.key, a.key);
    // The axis is compared only where the action uses it; the same goes for the navmode, the
    // altitude and the on flag below.
    if (a.kind == Action::kAttitude) {
      EXPECT_EQ(b.axis, a.axis);
    }
    if (a.kind == Action::kNavmode) {
      EXPECT_EQ(b.navmode, a.navmode);
      EXPECT_EQ(b.hold_altitude, a.hold_altitude);
    }
    if (a.kind == Action::kNavmode || a.kind == Action::kCamera) {
      EXPECT_EQ(b.on, a.on);
    }
  }
}

// 0.65 must not grow extra digits, while 0.1 + 0.2 needs 17 of them, since 0.3 would read back as
// a different number.
TEST(PlanText, NumbersAreTheShortestThatReadBackExactly) {
  EXPECT_EQ(sim::fly::exact_number(0.65), "0.65");
  EXPECT_EQ(sim::fly::exact_number(10), "10");
  EXPECT_EQ(sim::fly::exact_number(0), "0");
  EXPECT_EQ(sim::fly::exact_number(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(sim::fly::exact_number(-1), "-1");
}

// The input mixes both line endings and has two plan blocks, with the focus block between them
// that must survive.
TEST(PlanText, RecordingReplacesTheScenarioPlanAndKeepsTheRest) {
  const std::string scenario =
      "BEGIN_SHIPS\r\nTavrin:TavrinArmed\r\n  STATUS Landed Earth\r\nEND\r\nEND_SHIPS\r\n"
      "; the plan\n"
      "  BEGIN_FLIGHTPLAN   ; indented, with a comment\n  AT 0 TIMEACC 10\n  AT 1 KEY G\nEND_FLIGHTPLAN\n"
      "BEGIN_FOCUS\n  Ship Tavrin\nEND_FOCUS\n"
      "BEGIN_FLIGHTPLAN\n  AT 5 END\nEND_FLIGHTPLAN\n";
  std::ostringstream out;
  sim::fly::write_recording(out, scenario, {"AT 0 TIMEACC 10", "AT 2.5 KEY J", "AT 3 END"}, 600);
  const auto s = sim::scenario::parse_scenario(out.str(), "recorded.scn");
  // Either old block left in place would raise the count above three. The check also guards the
  // indexing below.
  ASSERT_EQ(s.plan.size(), 3u);
  EXPECT_EQ(s.plan[1].kind, Action::kKey);
  EXPECT_EQ(s.plan[1].trigger.value, 2.5);
  EXPECT_EQ(s.plan[2].kind, Action::kEnd);
  ASSERT_EQ(s.ships.size(), 1u);
  EXPECT_EQ(s.focus, "Tavrin");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
  EXPECT_NE(out.str().find("--frame-rate 600"), std::string::npos) << "the step rate a replay needs";
}

}  // namespace
