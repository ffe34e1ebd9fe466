// What check finds in a flight plan without flying it: lines that can never fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario/plan_checks.h"

namespace {

// Parses small flight plans, runs the static plan check on them with this time limit and compares
// the outcome with one expected warning or none. The cases turn on the earliest time a line could
// fire, carried from line to line: two AFTER 2000 lines add up to 4000 s, past the limit of 3600
// s.
const double kMaxTime = 3600;   // [s]

struct PlanCase {
  const char *what;
  const char *lines;
  const char *warning;   // part of the one warning expected; nullptr: none
};

// Lets GoogleTest show the case's description in its output instead of the raw struct.
void PrintTo(const PlanCase &c, std::ostream *os) { *os << c.what; }

class PlanChecks : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanChecks, WarnOnceAtTheFirstLineThatCanNeverFire) {
  const PlanCase &c = GetParam();
  const auto s = sim::scenario::parse_scenario(
      std::string("BEGIN_SHIPS\nT:TavrinClean\n  STATUS Landed Earth\nEND\nEND_SHIPS\nBEGIN_FLIGHTPLAN\n") + c.lines +
          "END_FLIGHTPLAN\n",
      "p.scn");
  const std::vector<std::string> w = sim::scenario::plan_warnings(s, kMaxTime);
  if (!c.warning) {
    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(w.empty()) << w.front();
    return;
  }
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find(c.warning), std::string::npos) << w[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanChecks,
    ::testing::Values(
        PlanCase{"a plan that can finish", "AT 1 KEY G\nWHEN ROTOR READY CLIMB 3\nWHEN TIME < 5000 END\n", nullptr},
        PlanCase{"END last", "AT 1 KEY G\nAFTER 70 END\n", nullptr},
        PlanCase{"lines after END", "AT 1 KEY G\nAFTER 70 END\nAT 80 KEY G\nAT 90 KEY J\n",
                 "p.scn:9: 'AT 80 KEY G' comes after END (line 8) and never fires, and neither do the 1 line(s)"},
        PlanCase{"a time beyond the plan's limit", "AT 1 KEY G\nAT 4000 KEY G\nAT 4001 END\n",
                 "p.scn:8: 'AT 4000 KEY G' never fires: it cannot fire before 4000 s, beyond the 3600 s"},
        PlanCase{"delays adding up beyond the limit", "AFTER 2000 KEY G\nAFTER 2000 KEY G\n",
                 "p.scn:8: 'AFTER 2000 KEY G' never fires: it cannot fire before 4000 s"},
        PlanCase{"a time already past", "AT 10 KEY G\nWHEN TIME < 5 KEY G\n",
                 "'WHEN TIME < 5 KEY G' never fires: the lines before it hold it back until 10 s"},
        PlanCase{"a time reached exactly", "AT 10 KEY G\nWHEN TIME <= 10 KEY G\n", nullptr},
        PlanCase{"a negative airspeed", "WHEN AIRSPEED < 0 KEY G\nAT 5 END\n",
                 "never fires: an airspeed is never below 0, and neither do the 1 line(s) after it"},
        PlanCase{"a zero airspeed", "WHEN AIRSPEED <= 0 KEY J\n", nullptr}),
    [](const ::testing::TestParamInfo<PlanCase> &info) {
      // Test names allow letters, digits and underscores, so "END last" becomes "END_last".
      std::string n;
      for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
