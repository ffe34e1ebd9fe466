// The summary states how the focus vessel's flight went, beyond how the run stopped: in the
// table printed at the end and in summary.json, hard impacts as a warning.
#include <gtest/gtest.h>

#include <string>

#include "sim/report/summary.h"

namespace {

using sim::report::Summary;
using sim::report::VesselOutcome;

VesselOutcome vessel(const std::string &name, bool from_scenario) {
  VesselOutcome v;
  v.name = name;
  v.from_scenario = from_scenario;
  return v;
}

// Adds to the list and the total together, since the total is a field of its own that pushing to
// the list would leave behind. `vspeed` is negative downwards.
void impact(VesselOutcome &v, double t, double vspeed) {
  v.impacts.push_back({t, vspeed});
  ++v.impacts_total;
}

// One end state of the focus vessel and the result text expected for it. `focus_descent` is a
// positive speed downwards; the test flips its sign before recording the impact.
struct Case {
  const char *what;
  double focus_descent;   // 0: no impact
  bool landed, contact, exists;
  const char *result;
};

// The hard impact row is also landed and in contact, so it shows that an impact outranks both in
// the result.
TEST(Summary, TheFocusVesselsFlightResult) {
  for (const Case &c : {Case{"a crash", 32, false, true, true, "crashed"},
                        Case{"a hard impact", 5, true, true, true, "hard impact"},
                        Case{"landed", 0, true, true, true, "landed"},
                        Case{"sliding", 0, false, true, true, "on the ground"},
                        Case{"flying", 0, false, false, true, "flying"},
                        Case{"deleted", 0, false, false, false, "gone"}}) {
    SCOPED_TRACE(c.what);
    Summary s;
    s.scenario = "x";
    s.focus = "Heli";
    VesselOutcome f = vessel("Heli", true);
    f.landed = c.landed;
    f.contact_at_end = c.contact;
    f.exists_at_end = c.exists;
    if (c.focus_descent > 0) impact(f, 8.7, -c.focus_descent);
    VesselOutcome store = vessel("Missile1", false);
    impact(store, 3.5, -40);   // a store's impact is no warning about the flight
    // The focus goes in first although its impact at 8.7 s is later than the store's at 3.5 s, so
    // the order checked below cannot come from the vessels' order.
    s.vessels = {f, store};
    s.stores_released = 1;
    EXPECT_EQ(s.flight_result(), c.result);
    const auto j = s.to_json();
    EXPECT_EQ(j["flight"]["focus_result"], c.result);
    // The limit is the library's constant but the rows' texts are fixed: a changed limit moves
    // this expectation and not "crashed" or "hard impact".
    EXPECT_EQ(j["flight"]["focus_crashed"], c.focus_descent > sim::report::kCrashSpeed);
    EXPECT_EQ(j["flight"]["impacts_total"], c.focus_descent > 0 ? 2 : 1);
    EXPECT_EQ(j["flight"]["impacts"][0]["vessel"], "Missile1") << "in time order";
    EXPECT_EQ(j["flight"]["stores_released"], 1);
    const std::string table = s.table();
    // The run of spaces is part of the match, so a change to the table's column width fails here.
    EXPECT_NE(table.find(std::string("flight                 ") + c.result + " (Heli)"), std::string::npos) << table;
    EXPECT_NE(table.find("Missile1 3.50 s, 40.0 m/s down"), std::string::npos) << table;
    EXPECT_EQ(table.find("WARNING") != std::string::npos, c.focus_descent > 0) << table;
    EXPECT_EQ(j["flight"]["warnings"].size(), c.focus_descent > 0 ? 1u : 0u);
  }
}

// The first impact is also the hardest here, so both parts of the text give 8.70 s and 32.0 m/s.
TEST(Summary, TheWarningNamesTheFirstAndTheHardestImpact) {
  Summary s;
  s.focus = "Heli";
  VesselOutcome f = vessel("Heli", true);
  impact(f, 8.7, -32);
  impact(f, 9.9, -4);
  s.vessels = {f};
  ASSERT_EQ(s.flight_warnings().size(), 1u);
  EXPECT_EQ(s.flight_warnings()[0],
            "crash: Heli hit the ground at 8.70 s, 32.0 m/s down (2 impacts, the hardest at 8.70 s, 32.0 m/s down)");
}

TEST(Summary, TimesHaveNamesThatSayWhatTheyAreAndKeepTheirOldNames) {
  Summary s;
  s.wall_seconds = 2;
  s.sim_seconds = 60;
  s.real_seconds = 6;
  const auto j = s.to_json();
  EXPECT_EQ(j["run_wall_clock_s"], 2.0);
  EXPECT_EQ(j["simulated_s"], 60.0);
  EXPECT_EQ(j["flight_real_time_s"], 6.0);
  // 60 simulated / 2 wall seconds = 30; dividing by the 6 real seconds would give 10.
  EXPECT_EQ(j["simulated_per_wall_second"], 30.0);
  EXPECT_EQ(j["wall_seconds"], 2.0);
  EXPECT_EQ(j["sim_seconds"], 60.0);
  EXPECT_EQ(j["real_seconds"], 6.0);
  EXPECT_EQ(j["realtime_factor"], 30.0);
}

}  // namespace
