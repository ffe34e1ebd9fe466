// tavrin-sim fly as a person uses it, in a pseudo-terminal: start the engine, lift off, fire,
// quit; the outputs of a run and a recording that 'run' replays to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <string>

#include "tests/cli/cli_support.h"
#include "tests/fly/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

// Generous: the sanitizer build on a busy two-core machine runs the frames far slower.
const double kWait = 60;   // [s]
// 600 steps per real second at 10x: the 500-step spool-up takes under a second.
const std::string kFly = "'" TAVRIN_SIM_PROGRAM "' fly armed_sortie --frame-rate 600 --out out --record flown.scn";

bool has(const std::string &screen, const std::string &text) { return screen.find(text) != std::string::npos; }

// The number after "altitude" on the screen, -1e9 if there is none.
double shown_altitude(const std::string &screen) {
  // The label with its blank is 9 characters long, hence the + 9 below. strtod skips further
  // blanks, so a padded number is read as well. The -1e9 for a missing number keeps a wait for a
  // minimum altitude going until a full screen arrives.
  const size_t at = screen.find("altitude ");
  if (at == std::string::npos) return -1e9;
  const char *begin = screen.c_str() + at + 9;
  char *end = nullptr;
  const double alt = std::strtod(begin, &end);
  return end == begin ? -1e9 : alt;
}

// The pane starts in dir, so the relative paths in the commands (out, flown.scn, err.txt) end up
// there. A missing tmux fails these tests; it doesn't skip them.
class FlyTerminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::TmuxPane::available()) << "tmux is missing: scripts/setup-fly-test.sh"; }
  clitest::TempDir dir;
};

TEST_F(FlyTerminal, StartLiftOffFireQuitAndReplay) {
  std::string last;
  // Makes a predicate for wait_for. The text is captured by value because the parameter is gone by
  // the time the predicate runs; last is captured by reference so that a failed wait can print the
  // latest screen.
  auto shows = [&](const std::string &text) {
    return [&last, text](const std::string &s) {
      last = s;
      return has(s, text);
    };
  };
  {
    test::TmuxPane pane(dir.path(), kFly);
    ASSERT_TRUE(pane.wait_for(shows("rotor stopped"), kWait)) << last;
    EXPECT_TRUE(has(last, "-- Keys")) << last;
    pane.type("g");
    ASSERT_TRUE(pane.wait_for(shows("key G consumed"), kWait)) << last;
    ASSERT_TRUE(pane.wait_for(shows("rotor AT SPEED"), kWait)) << last;
    EXPECT_TRUE(has(last, "LANDED") || has(last, "ground contact")) << last;
    pane.type("++++++++++++++");   // 0.70: more lift than weight
    // Fourteen presses make 0.700, which is 0.05 a press. The wait makes sure that all of them
    // have arrived.
    ASSERT_TRUE(pane.wait_for(shows("hover   0.700"), kWait)) << last;
    // Stores leave only above 10 m, so J has to wait for the climb; 30 m leaves a margin.
    ASSERT_TRUE(pane.wait_for(
        [&](const std::string &s) {
          last = s;
          return shown_altitude(s) > 30;
        },
        kWait))
        << last;
    EXPECT_TRUE(has(last, "airborne")) << last;
    pane.type("j");
    ASSERT_TRUE(pane.wait_for(shows("released Stryvel-Hellfire1"), kWait)) << last;
    EXPECT_TRUE(has(last, "7 carried, 1 released")) << last;
    pane.type("q");
    // The outputs are read only after the program has ended, when they are complete.
    EXPECT_EQ(pane.wait_exit(kWait), 0);
  }
  const std::string out = dir.path() + "/out";
  for (const char *f : {"telemetry.csv", "telemetry.schema.json", "tracks.csv", "events.jsonl", "summary.json",
                        "report.html", "host.log", "sound.log"})
    EXPECT_TRUE(fs::exists(out + "/" + f)) << f;
  int g = 0, j = 0;
  for (const auto &e : clitest::read_json_lines(out + "/events.jsonl")) {
    // Key releases and other kinds of event are skipped, so one press counts once. The comparisons
    // below add 1 or 0 to the counters.
    if (e["type"] != "key" || e["down"] != true) continue;
    EXPECT_EQ(e["consumed"], 1) << e.dump();
    g += e["key"] == "G";
    j += e["key"] == "J";
  }
  EXPECT_EQ(g, 1);
  EXPECT_EQ(j, 1);
  const auto flown = nlohmann::json::parse(clitest::read_text(out + "/summary.json"));
  EXPECT_EQ(flown["outcome"], "flown");
  EXPECT_EQ(flown["stores_released"], 1);

  const auto checked = clitest::run_program("check --strict '" + dir.path() + "/flown.scn'");
  EXPECT_EQ(checked.exit_code, 0) << "the recording reads without a warning: " << checked.output;
  // the recording flown by 'run' at the same step rate ends where the session ended
  const auto r = clitest::run_program("run '" + dir.path() + "/flown.scn' --frame-rate 600 --quiet --out '" +
                                      dir.path() + "/replay'");
  // The replay's summary is parsed next, so a failed run has to stop the test here.
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto replayed = nlohmann::json::parse(clitest::read_text(dir.path() + "/replay/summary.json"));
  for (const char *k : {"frames", "sim_seconds", "stores_released", "keys_consumed"})
    EXPECT_EQ(replayed[k], flown[k]) << k;
  EXPECT_EQ(replayed["vessels"], flown["vessels"]) << "every vessel's figures, to the last digit";
}

// From x1, the spool counts up with the time left, and J on the ground says why it did nothing.
TEST_F(FlyTerminal, TheSpoolAndAKeyThatChangedNothingAreShown) {
  std::string last;
  auto shows = [&](const std::string &text) {
    return [&last, text](const std::string &s) {
      last = s;
      return has(s, text);
    };
  };
  test::TmuxPane pane(dir.path(), "'" TAVRIN_SIM_PROGRAM "' fly armed_sortie --frame-rate 60 --timeacc 1 --out out");
  ASSERT_TRUE(pane.wait_for(shows("rotor stopped"), kWait)) << last;
  // The blank after x1 matters: without it the text would also be found in x10.
  EXPECT_TRUE(has(last, "x1 ")) << "started at x1, not at the plan's x10: " << last;
  pane.type("g");
  // 500 steps at 60 Hz: about 8 s to go
  ASSERT_TRUE(pane.wait_for(shows("%, ready in "), kWait)) << last;
  EXPECT_TRUE(has(last, "rotor ")) << last;
  pane.type("j");
  // The text stops after "1." because the altitude's decimals may vary. On the ground it reads one
  // metre and a fraction, below the 10 m that a release needs.
  ASSERT_TRUE(pane.wait_for(shows("!! key J consumed, nothing changed: 1."), kWait)) << last;
  EXPECT_TRUE(has(last, " m up, stores leave only above 10 m")) << last;
  pane.type("q");
  EXPECT_EQ(pane.wait_exit(kWait), 0);
}

TEST_F(FlyTerminal, ATerminalTooSmallIsRefusedBeforeFlying) {
  {
    // The last two arguments are the columns and rows, 60 by 20. The message goes to a file so
    // that it can still be read after the pane has closed.
    test::TmuxPane pane(dir.path(), "'" TAVRIN_SIM_PROGRAM "' fly armed_sortie --out out 2> err.txt", 60, 20);
    EXPECT_EQ(pane.wait_exit(kWait), 2);
  }
  EXPECT_NE(clitest::read_text(dir.path() + "/err.txt").find("the terminal is 60x20; the screen needs at least 80x24"),
            std::string::npos)
      << clitest::read_text(dir.path() + "/err.txt");
  EXPECT_FALSE(fs::exists(dir.path() + "/out/summary.json")) << "nothing flown";
}

TEST_F(FlyTerminal, CtrlCQuitsAndWritesTheOutputs) {
  std::string last;
  {
    test::TmuxPane pane(dir.path(), kFly);
    ASSERT_TRUE(pane.wait_for(
        [&](const std::string &s) {
          last = s;
          return has(s, "rotor stopped");
        },
        kWait))
        << last;
    // C-c is tmux's name for the key, so it goes through press and not through type, which is used
    // for plain characters. The exit code 0 below shows that the program treats it as a normal
    // quit, like q.
    pane.press("C-c");
    EXPECT_EQ(pane.wait_exit(kWait), 0);
  }
  EXPECT_TRUE(fs::exists(dir.path() + "/out/summary.json"));
  EXPECT_TRUE(fs::exists(dir.path() + "/out/report.html"));
  EXPECT_TRUE(fs::exists(dir.path() + "/flown.scn"));
}

TEST_F(FlyTerminal, AnUnwritableRecordingIsRefusedBeforeFlying) {
  {
    // The folder doesn't exist, so the recording can't be opened. The program has to find this out
    // at the start, because after the flight the session would be lost.
    test::TmuxPane pane(dir.path(),
                        "'" TAVRIN_SIM_PROGRAM "' fly --out out --record no/such/folder/flown.scn 2>err.txt");
    EXPECT_EQ(pane.wait_exit(kWait), 2);
  }
  EXPECT_NE(clitest::read_text(dir.path() + "/err.txt").find("cannot write the recording no/such/folder/flown.scn"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() + "/out/summary.json"));
}

// This uses no FlyTerminal fixture, so it runs without tmux too.
TEST(FlyWithoutTerminal, RefusesWithAClearMessage) {
  clitest::TempDir dir;
  const auto r = clitest::run_program("fly --out '" + dir.path() + "/out'");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("must be a terminal"), std::string::npos) << r.output;
  // This is stricter than the refusals above, which look only for summary.json: here even the
  // output folder must not have been made.
  EXPECT_FALSE(fs::exists(dir.path() + "/out")) << "nothing flown, nothing written";
}

}  // namespace
