// The flight plan's state triggers and the hold-altitude target, flown by the program with a
// real module: each trigger fires on the frame the telemetry first shows its condition.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

// Engine start, spool-up, climb to 120 m on hold altitude, descend to 40 m, touch down, stop.
// Parked facing east: the planet's turn pulls it south, across its wheels, where the friction
// holds it still enough to land (along them, at 45 t, it would creep at 7 cm/s and never land).
const char *const kPlan =
    "BEGIN_SHIPS\nTavrin:TavrinClean\n  STATUS Landed Earth\n  POS 12.5 41.9\n  HEADING 90\n  FUEL 1\nEND\nEND_SHIPS\n"
    "BEGIN_FLIGHTPLAN\n"
    "  AT 0 TIMEACC 10\n"                          // line 10
    "  AT 1 KEY G\n"                               // 11
    "  WHEN ROTOR READY NAVMODE ON HOLDALT 120\n"  // 12
    "  WHEN AIRBORNE NAVMODE ON HLEVEL\n"          // 13
    "  WHEN ALT > 119 TIMEACC 10\n"                // 14
    "  AFTER 60 NAVMODE ON HOLDALT 40\n"           // 15: a new target while the mode is on
    "  WHEN ALT < 41 TIMEACC 10\n"                 // 16
    "  AFTER 60 NAVMODE OFF HOLDALT\n"             // 17
    "  AFTER 0 CLIMB -2\n"                         // 18
    "  WHEN CONTACT HOVER 0\n"                     // 19
    "  AFTER 0 KEY G\n"                            // 20
    "  WHEN ENGINE OFF TIMEACC 10\n"               // 21
    "  WHEN LANDED END\n"                          // 22
    "END_FLIGHTPLAN\n";

const double kSettleTime = 5.0;   // at rest in contact before a vessel is landed [s]

struct TriggerFlight {
  clitest::TempDir dir;
  clitest::Result result;
  clitest::Csv telemetry;
  std::map<int, double> fired;   // plan line: simulated time

  TriggerFlight() {
    const std::string file = dir.write("triggers.scn", kPlan);
    result = clitest::run_program("run '" + file + "' --quiet --out '" + dir.path() + "/out'");
    telemetry = clitest::read_csv(dir.path() + "/out/telemetry.csv");
    for (const auto &e : clitest::read_json_lines(dir.path() + "/out/events.jsonl"))
      if (e["type"] == "plan") fired[e["line"].get<int>()] = e["t_s"].get<double>();
  }
  // The row sampled at simulated time t: what the plan saw when it fired then.
  size_t row_at(double t) const {
    const auto &ts = telemetry.col.at("t_s");
    for (size_t i = 0; i < ts.size(); ++i)
      if (std::abs(ts[i] - t) < 1e-3) return i;
    ADD_FAILURE() << "no telemetry row at t = " << t;
    return 0;
  }
  double at(const std::string &column, size_t row) const { return telemetry.col.at(column)[row]; }
};

const TriggerFlight &flight() {
  static const TriggerFlight f;
  return f;
}

TEST(PlanTriggers, TheFlightFliesToItsEnd) {
  ASSERT_EQ(flight().result.exit_code, 0) << flight().result.output;
  EXPECT_EQ(flight().fired.size(), 13u);
}

TEST(PlanTriggers, RotorReadyIsTheFirstFrameTheAtSpeedIndicatorIsLit) {
  const TriggerFlight &r = flight();
  ASSERT_TRUE(r.fired.count(12));
  const size_t i = r.row_at(r.fired.at(12));
  EXPECT_EQ(r.at("anim_rotor_at_speed", i), 1.0);
  EXPECT_LT(r.at("anim_rotor_at_speed", i - 1), 1.0);
  EXPECT_GT(r.fired.at(12) - r.fired.at(11), 80.0) << "the spool-up takes its time";
}

TEST(PlanTriggers, ContactComesFirstThenLandedOnceSettledAndEngineOffWithTheStop) {
  const TriggerFlight &r = flight();
  ASSERT_TRUE(r.fired.count(19) && r.fired.count(21) && r.fired.count(22));
  const size_t contact = r.row_at(r.fired.at(19));
  EXPECT_EQ(r.at("ground_contact", contact), 1.0);
  EXPECT_EQ(r.at("ground_contact", contact - 1), 0.0) << "the first frame in contact";
  EXPECT_EQ(r.at("landed", contact), 0.0);
  EXPECT_DOUBLE_EQ(r.fired.at(21), r.fired.at(20)) << "the engine is off as soon as G stops it";
  const size_t landed = r.row_at(r.fired.at(22));
  EXPECT_EQ(r.at("landed", landed), 1.0);
  EXPECT_EQ(r.at("landed", landed - 1), 0.0);
  EXPECT_GE(r.fired.at(22) - r.fired.at(19), kSettleTime);
}

TEST(PlanTriggers, HoldAltitudeReachesEachTargetAndHoldsItWithinAMetre) {
  const TriggerFlight &r = flight();
  ASSERT_TRUE(r.fired.count(15) && r.fired.count(17));
  const auto &t = r.telemetry.col.at("t_s");
  const auto &alt = r.telemetry.col.at("alt_m");
  struct Leg {
    double target, from, to;   // engaged from, retargeted or released at [s]
  };
  for (const Leg &leg : {Leg{120, r.fired.at(12), r.fired.at(15)}, Leg{40, r.fired.at(15), r.fired.at(17)}}) {
    SCOPED_TRACE(leg.target);
    double reached = -1;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] < leg.from || t[i] > leg.to) continue;
      const double error = std::abs(alt[i] - leg.target);
      if (reached < 0 && error < 1.0) reached = t[i];
      if (reached >= 0) {
        ASSERT_LT(error, 1.0) << "at t = " << t[i];
      }
    }
    ASSERT_GE(reached, 0) << "never within a metre";
    EXPECT_GT(leg.to - reached, 50.0) << "held for the rest of the leg";
  }
}

}  // namespace
