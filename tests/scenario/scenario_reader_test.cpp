// Reading scenarios: the blocks the host uses, warnings for the rest, and faults that name the
// file, the line and what was expected.
#include <gtest/gtest.h>

#include <string>

#include "sim/scenario/scenario.h"

namespace {

using sim::scenario::Action;
using sim::scenario::parse_scenario;
using sim::scenario::ScenarioError;
using sim::scenario::Trigger;

const char *const kShips =
    "BEGIN_SHIPS\n"
    "Tavrin:TavrinArmed\n"
    "  STATUS Landed Earth\n"
    "  POS -80.5 28.5\n"
    "  HEADING 90\n"
    "END\n"
    "END_SHIPS\n";

TEST(ScenarioReader, ReadsEveryBlockTheHostUses) {
  // The two ships use different sets of lines: Tavrin is landed with a single FUEL fill, Chaser is
  // in flight over a POS with ALT and gives levels per propellant resource. The plan mixes the
  // three trigger forms AT, AFTER and WHEN with different actions, so a mix-up between fields of
  // neighbouring lines shows in the checks below.
  const std::string text =
      "BEGIN_DESC\nA test flight.\nSecond line.\nEND_DESC\n"
      "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 54216.25\nEND_ENVIRONMENT\n"
      "BEGIN_FOCUS\n  Ship Chaser\nEND_FOCUS\n"
      "BEGIN_CAMERA\n  TARGET Chaser\n  MODE Cockpit\nEND_CAMERA\n"
      "BEGIN_SHIPS\n"
      "Tavrin:TavrinArmed\n  STATUS Landed Earth\n  POS -80.5 28.5\n  HEADING 90\n  FUEL 0.5\nEND\n"
      "Chaser:TavrinTanks\n  STATUS Orbiting Earth\n  POS 1 2\n  ALT 300\n  ATTITUDE 5 -10\n"
      "  RVEL 0 0 40\n  VROT 1 2 3\n  PRPLEVEL 0:1 2:0.25\nEND\n"
      "END_SHIPS\n"
      "BEGIN_FLIGHTPLAN\n"
      "  AT 1.5 KEY G           ; engine\n"
      "  AFTER 2 HOVER 0.6 OVER 4 @Tavrin\n"
      "  WHEN ALT >= 300 NAVMODE ON HOLDALT\n"
      "  WHEN VSPEED < -2.5 CLIMB -1\n"
      "  WHEN EXISTS Stryvel-Hellfire1 PITCH -0.5 FOR 2\n"
      "  WHEN LANDED CAMERA EXTERNAL\n"
      "  AT 9 TIMEACC 10\n"
      "  AT 10 END\n"
      "END_FLIGHTPLAN\n";
  const auto s = parse_scenario(text, "dir/flight.scn");
  // The scenario's name is its file name without directory and extension.
  EXPECT_EQ(s.name, "flight");
  // The line break inside the description is kept, the one after its last line is not.
  EXPECT_EQ(s.description, "A test flight.\nSecond line.");
  EXPECT_DOUBLE_EQ(s.mjd, 54216.25);
  EXPECT_EQ(s.focus, "Chaser");
  EXPECT_TRUE(s.cockpit);
  // The text holds nothing the reader does not know, so a warning here means that a supported line
  // was not recognised.
  EXPECT_TRUE(s.warnings.empty());
  ASSERT_EQ(s.ships.size(), 2u);
  EXPECT_TRUE(s.ships[0].landed);
  EXPECT_DOUBLE_EQ(s.ships[0].lng, -80.5);
  EXPECT_DOUBLE_EQ(s.ships[0].heading, 90);
  EXPECT_DOUBLE_EQ(s.ships[0].fuel, 0.5);
  const auto &c = s.ships[1];
  EXPECT_FALSE(c.landed);
  EXPECT_TRUE(c.has_alt);
  EXPECT_DOUBLE_EQ(c.alt, 300);
  // ATTITUDE gives pitch first and bank second.
  EXPECT_DOUBLE_EQ(c.bank, -10);
  EXPECT_DOUBLE_EQ(c.rvel.z(), 40);
  ASSERT_EQ(c.prplevel.size(), 2u);
  // The number before the colon is the resource's own index, not its place in the line: the second
  // entry is for resource 2, and resource 1 is simply not mentioned.
  EXPECT_EQ(c.prplevel[1], std::make_pair(2, 0.25));

  ASSERT_EQ(s.plan.size(), 8u);
  EXPECT_EQ(s.plan[0].kind, Action::kKey);
  // The letter G is stored as key code 0x22, the same code the flight plan later passes to the
  // vessel.
  EXPECT_EQ(s.plan[0].key, 0x22u);
  EXPECT_EQ(s.plan[0].line, 34);
  EXPECT_EQ(s.plan[1].trigger.kind, Trigger::kAfter);
  // The time after OVER is the duration of the ramp; the 2 after AFTER belongs to the trigger.
  EXPECT_DOUBLE_EQ(s.plan[1].duration, 4);
  EXPECT_EQ(s.plan[1].target, "Tavrin");
  EXPECT_EQ(s.plan[2].navmode, 7);
  EXPECT_EQ(s.plan[3].kind, Action::kClimb);
  // A condition may wait for a vessel the scenario does not list. An action aimed at such a vessel
  // with nothing before it to wait for is a fault, as the table further down shows.
  EXPECT_EQ(s.plan[4].trigger.vessel, "Stryvel-Hellfire1");
  EXPECT_EQ(s.plan[4].axis, 0);
  EXPECT_EQ(s.plan[5].trigger.kind, Trigger::kLanded);
  // For a camera action, on stands for the cockpit view, so EXTERNAL reads as false.
  EXPECT_FALSE(s.plan[5].on);
  EXPECT_EQ(s.plan[7].kind, Action::kEnd);
}

TEST(ScenarioReader, UnknownBlocksAndLinesAreWarnedAboutNotFatal) {
  const std::string text = std::string("BEGIN_MFD Left\n  TYPE Orbit\nEND_MFD\nstray words\n") +
                           "BEGIN_SHIPS\nTavrin:TavrinArmed\n  STATUS Landed Earth\n  XPDR 466\nEND\nEND_SHIPS\n"
                           "BEGIN_ENVIRONMENT\n  Weather rain\nEND_ENVIRONMENT\n";
  const auto s = parse_scenario(text, "w.scn");
  // One warning each for the MFD block, the stray words, XPDR and Weather. The unknown block is
  // reported once, at its BEGIN line, and its contents are skipped without further warnings.
  ASSERT_EQ(s.warnings.size(), 4u);
  // Finding the prefix with rfind() at position 0 makes this a starts-with check.
  EXPECT_EQ(s.warnings[0].rfind("w.scn:1: ", 0), 0u) << s.warnings[0];
  EXPECT_NE(s.warnings[1].find("w.scn:4:"), std::string::npos);
  EXPECT_NE(s.warnings[2].find("w.scn:8:"), std::string::npos);
  EXPECT_NE(s.warnings[2].find("XPDR"), std::string::npos);
  EXPECT_NE(s.warnings[3].find("Weather"), std::string::npos);
  // The ship is still read although one of its lines was not used.
  EXPECT_EQ(s.ships.size(), 1u);
}

TEST(ScenarioReader, ReadsTheStateTriggersAHoldAltitudeTargetAndBothCommentMarks) {
  // The plan holds a whole-line comment and one trailing comment of each mark. The whole-line one
  // must yield neither an action nor a warning, which leaves five actions from six lines.
  const auto s = parse_scenario(std::string(kShips) +
                                    "BEGIN_FLIGHTPLAN\n"
                                    "# a whole line of comment\n"
                                    "  WHEN CONTACT HOVER 0   # after the line\n"
                                    "  WHEN LANDED KEY J      ; the other mark\n"
                                    "  WHEN ROTOR READY NAVMODE ON HOLDALT 150\n"
                                    "  WHEN ENGINE ON NAVMODE ON HOLDALT\n"
                                    "  WHEN ENGINE OFF END\n"
                                    "END_FLIGHTPLAN\n",
                                "t.scn");
  ASSERT_EQ(s.plan.size(), 5u);
  EXPECT_TRUE(s.warnings.empty());
  EXPECT_EQ(s.plan[0].trigger.kind, Trigger::kContact);
  // The stored text is the line without its indentation, its comment and the spaces before the
  // comment. Code that compares an action's text relies on this form.
  EXPECT_EQ(s.plan[0].text, "WHEN CONTACT HOVER 0");
  EXPECT_EQ(s.plan[1].trigger.kind, Trigger::kLanded);
  EXPECT_EQ(s.plan[2].trigger.kind, Trigger::kRotorReady);
  EXPECT_DOUBLE_EQ(s.plan[2].hold_altitude, 150.0);
  EXPECT_EQ(s.plan[3].trigger.kind, Trigger::kEngine);
  EXPECT_TRUE(s.plan[3].trigger.on);
  // A negative altitude can mark the missing target because a target given in a plan must lie
  // between 0 and 10000 m.
  EXPECT_LT(s.plan[3].hold_altitude, 0.0) << "without a target: hold where engaged";
  EXPECT_EQ(s.plan[4].trigger.kind, Trigger::kEngine);
  EXPECT_FALSE(s.plan[4].trigger.on);
}

TEST(ScenarioReader, AMistypedShipLineIsAWarningThatSuggestsTheKnownOne) {
  const auto s = parse_scenario("BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Landed Earth\n  FULE 0.5\n  XPDR 466\nEND\nEND_SHIPS\n",
                                "w.scn");
  // Both lines are unused, but FULE is close enough to a known key to earn a suggestion and XPDR
  // is not. A suggestion for any unknown word would mislead more than it helps.
  ASSERT_EQ(s.warnings.size(), 2u);
  EXPECT_NE(s.warnings[0].find("w.scn:4: ship 'T': line 'FULE' is not used by this host and its value is lost (did you mean 'FUEL'?)"),
            std::string::npos)
      << s.warnings[0];
  EXPECT_EQ(s.warnings[1].find("did you mean"), std::string::npos) << "nothing near XPDR: " << s.warnings[1];
}

// One faulty scenario and the error it must give. The text is a std::string and not a pointer,
// because many cases are joined from a shared ship block and a plan of their own.
struct BadCase {
  const char *what;
  std::string text;
  int line;
  const char *message;   // part of the message
};

// Keeps failure output down to the description; the full scenario text would otherwise be printed
// with the case.
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.what; }

class ScenarioFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScenarioFaults, NameFileLineAndWhatWasExpected) {
  const BadCase &c = GetParam();
  // An exception of another type is not caught here and fails the test, so a fault has to arrive
  // as a ScenarioError.
  try {
    parse_scenario(c.text, "bad.scn");
    FAIL() << c.what << ": no error";
  } catch (const ScenarioError &e) {
    EXPECT_EQ(e.file(), "bad.scn");
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    // The message must open with "bad.scn:<line>: ", so that the text alone leads to the place
    // even where file() and line() are not used.
    EXPECT_EQ(std::string(e.what()).rfind("bad.scn:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
  }
}

// Left open after the status, so a case can finish the ship as it needs. Closed straight away, it
// is a ship in free flight without a position, a fault that shows once the ship is complete and is
// reported at the ship's line, 2.
const std::string kFlying = "BEGIN_SHIPS\nT:TavrinClean\n  STATUS Orbiting Earth\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioFaults,
    ::testing::Values(
        BadCase{"bad number", "BEGIN_SHIPS\nT:TavrinArmed\n  POS 12.5 north\nEND\nEND_SHIPS\n", 3,
                "expected a number (latitude [deg]), got 'north'"},
        BadCase{"not finite", "BEGIN_SHIPS\nT:TavrinArmed\n  HEADING nan\nEND\nEND_SHIPS\n", 3, "got 'nan'"},
        BadCase{"overflow", "BEGIN_SHIPS\nT:TavrinArmed\n  HEADING 1e999\nEND\nEND_SHIPS\n", 3, "got '1e999'"},
        BadCase{"missing END", "BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Landed Earth\nEND_SHIPS\n", 2,
                "ship 'T' has no END"},
        BadCase{"missing END at the end of the file", "BEGIN_SHIPS\nT:TavrinArmed\n", 2, "ship 'T' has no END"},
        BadCase{"missing END_SHIPS", "BEGIN_SHIPS\nT:TavrinArmed\nEND\n", 1, "BEGIN_SHIPS has no END_SHIPS"},
        BadCase{"missing END of an unknown block", "BEGIN_VC\n  x\n", 1, "BEGIN_VC has no END_VC"},
        BadCase{"a known block mistyped", "BEGIN_SHPS\nT:TavrinArmed\nEND\nEND_SHIPS\n", 1,
                "unknown block BEGIN_SHPS (did you mean 'BEGIN_SHIPS'?)"},
        BadCase{"the flight plan mistyped", std::string(kShips) + "BEGIN_FLIGHTPLANE\n  AT 1 END\nEND_FLIGHTPLAN\n", 8,
                "unknown block BEGIN_FLIGHTPLANE (did you mean 'BEGIN_FLIGHTPLAN'?)"},
        BadCase{"parent path in a class", "BEGIN_SHIPS\nT:..\\..\\etc\\passwd\nEND\nEND_SHIPS\n", 2,
                "vessel class refused"},
        BadCase{"absolute class", "BEGIN_SHIPS\nT:/etc/passwd\nEND\nEND_SHIPS\n", 2, "vessel class refused"},
        BadCase{"no class", "BEGIN_SHIPS\nT:\nEND\nEND_SHIPS\n", 2, "has no class"},
        BadCase{"duplicate ship", std::string(kShips).insert(std::string(kShips).size() - 10, "Tavrin:TavrinClean\nEND\n"),
                7, "defined already (line 2)"},
        BadCase{"free flight without a position", kFlying + "END\nEND_SHIPS\n", 2, "needs RPOS or POS with ALT"},
        BadCase{"bad status", "BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Docked\nEND\nEND_SHIPS\n", 3, "STATUS Landed"},
        BadCase{"fuel out of range", "BEGIN_SHIPS\nT:TavrinArmed\n  FUEL 1.5\nEND\nEND_SHIPS\n", 3, "between 0 and 1"},
        BadCase{"bad propellant level", "BEGIN_SHIPS\nT:TavrinArmed\n  PRPLEVEL 0=1\nEND\nEND_SHIPS\n", 3,
                "'<index>:<fill>'"},
        BadCase{"action before any vessel exists", "BEGIN_FLIGHTPLAN\n  AT 1 KEY G\nEND_FLIGHTPLAN\n", 2,
                "acts before any vessel exists"},
        BadCase{"action on a vessel that does not exist",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 HOVER 1\n  AT 1 KEY J @Stryvel-Hellfire1\nEND_FLIGHTPLAN\n",
                10, "acts on vessel 'Stryvel-Hellfire1', which does not exist at that point"},
        BadCase{"no ships", "BEGIN_ENVIRONMENT\n  Date MJD 51544\nEND_ENVIRONMENT\n", 3, "the scenario has no ships"},
        BadCase{"empty file", "", 1, "the scenario has no ships"},
        BadCase{"focus on a missing ship", std::string("BEGIN_FOCUS\n  Ship Nobody\nEND_FOCUS\n") + kShips, 2,
                "focus ship 'Nobody'"},
        BadCase{"unknown trigger", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  SOON KEY G\nEND_FLIGHTPLAN\n", 9,
                "expected a trigger"},
        BadCase{"unknown condition", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WHEN FUEL < 3 KEY G\nEND_FLIGHTPLAN\n",
                9, "expected a condition"},
        BadCase{"bad comparison", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WHEN ALT = 3 KEY G\nEND_FLIGHTPLAN\n", 9,
                "expected a comparison"},
        BadCase{"no action", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3\nEND_FLIGHTPLAN\n", 9,
                "expected an action after the trigger"},
        BadCase{"unknown action", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 JUMP\nEND_FLIGHTPLAN\n", 9,
                "expected an action: KEY"},
        BadCase{"bad key", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 KEY F1\nEND_FLIGHTPLAN\n", 9,
                "expected 'KEY <letter"},
        BadCase{"hover out of range", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 HOVER 1.2\nEND_FLIGHTPLAN\n", 9,
                "between 0 and 1"},
        BadCase{"input without a duration",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 PITCH 0.5\nEND_FLIGHTPLAN\n", 9, "FOR <seconds>"},
        BadCase{"zero duration", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 BANK 0.5 FOR 0\nEND_FLIGHTPLAN\n", 9,
                "more than 0 s"},
        BadCase{"unknown navmode",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 NAVMODE ON HOVER\nEND_FLIGHTPLAN\n", 9,
                "expected a navigation mode"},
        BadCase{"negative time", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT -1 END\nEND_FLIGHTPLAN\n", 9,
                "0 s or more"},
        BadCase{"time acceleration out of range",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 TIMEACC 0\nEND_FLIGHTPLAN\n", 9, "between 0.1 and 100000"},
        BadCase{"missing END_FLIGHTPLAN", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 END\n", 8,
                "BEGIN_FLIGHTPLAN has no END_FLIGHTPLAN"},
        BadCase{"rotor without ready", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WHEN ROTOR END\nEND_FLIGHTPLAN\n", 9,
                "expected 'WHEN ROTOR READY'"},
        BadCase{"engine neither on nor off",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WHEN ENGINE RUNNING END\nEND_FLIGHTPLAN\n", 9,
                "expected 'WHEN ENGINE ON' or 'WHEN ENGINE OFF'"},
        BadCase{"target on another mode",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 NAVMODE ON KILLROT 100\nEND_FLIGHTPLAN\n", 9,
                "'NAVMODE ON HOLDALT <altitude m>'"},
        BadCase{"target when switching off",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 NAVMODE OFF HOLDALT 100\nEND_FLIGHTPLAN\n", 9,
                "'NAVMODE ON HOLDALT <altitude m>'"},
        BadCase{"target out of range",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 NAVMODE ON HOLDALT -5\nEND_FLIGHTPLAN\n", 9,
                "between 0 and 10000 m"},
        BadCase{"mistyped action", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 HOVR 0.5\nEND_FLIGHTPLAN\n", 9,
                "got 'HOVR' (did you mean 'HOVER'?)"},
        BadCase{"action in lower case", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 3 end\nEND_FLIGHTPLAN\n", 9,
                "got 'end' (did you mean 'END'?)"},
        BadCase{"mistyped condition",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WHEN LANDDE END\nEND_FLIGHTPLAN\n", 9,
                "got 'LANDDE' (did you mean 'LANDED'?)"},
        BadCase{"mistyped trigger", std::string(kShips) + "BEGIN_FLIGHTPLAN\n  WEHN LANDED END\nEND_FLIGHTPLAN\n", 9,
                "got 'WEHN' (did you mean 'WHEN'?)"},
        BadCase{"mistyped navmode",
                std::string(kShips) + "BEGIN_FLIGHTPLAN\n  AT 0 NAVMODE ON HOLDALTT\nEND_FLIGHTPLAN\n", 9,
                "got 'HOLDALTT' (did you mean 'HOLDALT'?)"}),
    [](const ::testing::TestParamInfo<BadCase> &info) {
      // Builds the test's name from the description by turning other characters into underscores.
      // Descriptions must stay distinct after that, because GoogleTest rejects duplicate names
      // within a suite.
      std::string n;
      // The cast is needed because isalnum() is undefined for negative values, which a plain char
      // can hold.
      for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
