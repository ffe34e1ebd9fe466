// The command line: usage, listing, checking, and bad input that ends with exit 2 and a message
// naming the file and line, never a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "sim/cli/commands.h"
#include "sim/report/summary.h"
#include "tests/cli/cli_support.h"

namespace {

using clitest::run_program;
using clitest::TempDir;

// Names without folder or extension: the program finds the ready-made scenarios by them.
const char *const kScenarios[] = {"armed_sortie", "clean_refuel", "tanks_jettison"};

TEST(CommandLine, HelpAndBadUsage) {
  for (const char *args : {"--help", "run --help", "check --help", "list --help"}) {
    const auto r = run_program(args);
    EXPECT_EQ(r.exit_code, 0) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("Usage:"), std::string::npos) << args;
  }
  const auto help = run_program("run --help");
  for (const char *opt : {"--out", "--frame-rate", "--until", "--quiet"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  // One case for each way to go wrong: an unknown command, no scenario, two scenarios, a value
  // that is no number, a negative one, an unknown option, and a check with nothing to check.
  for (const char *args : {"fly", "run", "run a.scn b.scn", "run x --frame-rate fast", "run x --until -3",
                           "--verbose", "check"}) {
    const auto r = run_program(args);
    EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.output;
  }
}

TEST(CommandLine, ListShowsTheReadyMadeScenariosAndTheClasses) {
  const auto r = run_program("list");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char *s : kScenarios) EXPECT_NE(r.output.find(s), std::string::npos) << s;
  // The doubled backslash is one in the text: class names hold their folder, as in
  // Ombrel\Stryvel-Hellfire8.
  for (const char *c : {"TavrinArmed", "TavrinClean", "TavrinTanks", "Ombrel\\Stryvel-Hellfire8", "Quarn\\Plenmor-Droptanks"})
    EXPECT_NE(r.output.find(c), std::string::npos) << c;
}

// Strict: neither the scenarios nor any class file we ship (the stores' too) has a warning.
TEST(CommandLine, EveryReadyMadeScenarioChecksCleanly) {
  for (const char *s : kScenarios) {
    const auto r = run_program(std::string("check --strict ") + s);
    EXPECT_EQ(r.exit_code, 0) << s << "\n" << r.output;
    EXPECT_NE(r.output.find(": ok:"), std::string::npos) << r.output;
    // The exit code already fails on a warning; this also catches one that is printed but not
    // counted.
    EXPECT_EQ(r.output.find("warning:"), std::string::npos) << r.output;
  }
}

// A class file with a key the simulator does not read fails a strict check or run, whichever class
// it is.
TEST(CommandLine, ACheckWarnsOfEveryClassFileKeyTheSimulatorIgnores) {
  TempDir dir;
  // The odd class goes into a copy of the whole config folder, so the source tree is left alone
  // while the scenario still finds its own classes.
  std::filesystem::copy(TAVRIN_SOURCE_DIR "/config", dir.path() + "/config", std::filesystem::copy_options::recursive);
  dir.write("config/Odd.cfg", "Mass = 50\nPMI = 1 1 1\n");
  // The commands are called in this process with their streams captured. The same structure is
  // used for all three calls and only added to, so the file and the config folder set here hold
  // for the later ones, while fresh streams keep each call's messages apart.
  sim::cli::CommandLine cl;
  cl.file = "armed_sortie";
  cl.run.paths.config_dir = dir.path() + "/config";
  std::ostringstream out, err;
  // The key PMI stands on the second line of Odd.cfg, hence the 2 in the expected text. Without
  // strict it is only a warning and the check still returns 0.
  EXPECT_EQ(sim::cli::check_command(cl, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("warning: class Odd: " + dir.path() + "/config/Odd.cfg:2: key 'PMI' is not one the "
                           "simulator reads: it ignores it"),
            std::string::npos)
      << err.str();
  cl.strict = true;
  std::ostringstream out2, err2;
  EXPECT_EQ(sim::cli::check_command(cl, out2, err2), 2);
  EXPECT_NE(err2.str().find("1 warning(s), and --strict makes them errors"), std::string::npos) << err2.str();
  cl.run.out_dir = dir.path() + "/out";
  // Keeps the run short should strict fail to stop it.
  cl.run.until = 1;
  cl.run.quiet = true;
  std::ostringstream out3, err3;
  EXPECT_EQ(sim::cli::run_command(cl, out3, err3), 2) << "a strict run goes no further either";
}

// Six lines long: cases that put text before or after it count on that for the line they expect.
const std::string kArmedShip = "BEGIN_SHIPS\nTavrin:TavrinArmed\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";

// A broken scenario and what must be said of it. The first field also becomes the test's name, so
// it may hold only letters, digits and underscores.
struct Malformed {
  const char *what;
  std::string text;
  int line;
  const char *message;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of the struct. It
// prints the short name in place of the raw text, which in one case is not printable.
void PrintTo(const Malformed &m, std::ostream *os) { *os << m.what; }

class MalformedScenario : public ::testing::TestWithParam<Malformed> {};

// Both commands must refuse the file alike: same exit code, same place, same message.
TEST_P(MalformedScenario, CheckAndRunExitWithTwoAndNameFileAndLine) {
  const Malformed &m = GetParam();
  TempDir dir;
  const std::string file = dir.write("bad.scn", m.text);
  const std::string where = file + ":" + std::to_string(m.line) + ":";
  for (const std::string &cmd : {"check '" + file + "'", "run '" + file + "' --quiet --out '" + dir.path() + "/out'"}) {
    const auto r = run_program(cmd);
    EXPECT_EQ(r.exit_code, 2) << cmd << "\n" << r.output;
    EXPECT_NE(r.output.find(where), std::string::npos) << "expected " << where << " in\n" << r.output;
    EXPECT_NE(r.output.find(m.message), std::string::npos) << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScenario,
    ::testing::Values(
        Malformed{"unknown_class", "BEGIN_SHIPS\nT:NoSuchHelicopter\n  STATUS Landed Earth\nEND\nEND_SHIPS\n", 2,
                  "unknown or bad vessel class 'NoSuchHelicopter'"},
        Malformed{"bad_number", "BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Landed Earth\n  HEADING east\nEND\nEND_SHIPS\n", 4,
                  "expected a number (heading [deg]), got 'east'"},
        Malformed{"missing_end", "BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Landed Earth\nEND_SHIPS\n", 2, "has no END"},
        Malformed{"parent_path", "BEGIN_SHIPS\nT:Ombrel\\..\\..\\TavrinArmed\nEND\nEND_SHIPS\n", 2, ".."},
        Malformed{"action_before_a_vessel_exists", "BEGIN_FLIGHTPLAN\n  AT 0 KEY G\nEND_FLIGHTPLAN\n" + kArmedShip +
                                                       "BEGIN_FLIGHTPLAN\n  AT 1 KEY J @Stryvel-Hellfire1\nEND_FLIGHTPLAN\n",
                  11, "vessel 'Stryvel-Hellfire1', which does not exist"},
        Malformed{"propellant_the_class_lacks",
                  "BEGIN_SHIPS\nT:TavrinArmed\n  STATUS Landed Earth\n  PRPLEVEL 3:0.5\nEND\nEND_SHIPS\n", 2,
                  "PRPLEVEL names propellant 3"},
        Malformed{"binary_garbage", std::string("BEGIN_SHIPS\n\x01\xff\xfe:\n", 16), 2, "has no class"}),
    [](const ::testing::TestParamInfo<Malformed> &info) { return std::string(info.param.what); });

// The message names both things that were tried, since the argument may be a path or a ready-made
// name.
TEST(CommandLine, AMissingFileIsBadInput) {
  const auto r = run_program("run /nonexistent/flight.scn");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("/nonexistent/flight.scn: no such file, nor a ready-made scenario"), std::string::npos) << r.output;
}

// A passive vessel is not held to the helicopter's time-acceleration cap, so this flies quickly.
const std::string kPassive = "BEGIN_SHIPS\nM:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed Earth\nEND\nEND_SHIPS\n";

TEST(CommandLine, APlanThatNeverFinishesIsAFlightFailure) {
  TempDir dir;
  const std::string file =
      dir.write("stuck.scn", kPassive + "BEGIN_FLIGHTPLAN\n  AT 0 TIMEACC 2000\n  WHEN ALT > 5000 END\nEND_FLIGHTPLAN\n");
  const auto r = run_program("run '" + file + "' --out '" + dir.path() + "/out'");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("still waiting at line 8 for 'WHEN ALT > 5000 END'"), std::string::npos) << r.output;
  const auto summary = nlohmann::json::parse(clitest::read_text(dir.path() + "/out/summary.json"));
  EXPECT_EQ(summary["outcome"], "failed");
}

TEST(CommandLine, UntilEndsTheRunEarlyAndWarningsAreNotFatal) {
  TempDir dir;
  const std::string file = dir.write("warn.scn", "BEGIN_HUD\n  TYPE Surface\nEND_HUD\n" + kPassive +
                                                     "BEGIN_FLIGHTPLAN\n  AT 100 END\nEND_FLIGHTPLAN\n");
  // The option must win over the plan's own END at 100 s: 2 s at 25 frames a second are 50 frames.
  const auto r = run_program("run '" + file + "' --until 2 --frame-rate 25 --out '" + dir.path() + "/out'");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("warning: " + file + ":1: block BEGIN_HUD"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("simulated time         2.0 s (50 frames)"), std::string::npos) << r.output;
  // Output goes into a pipe here, so a carriage return could only come from a progress line.
  EXPECT_EQ(r.output.find('\r'), std::string::npos) << "no progress line when not on a terminal";
  const auto csv = clitest::read_csv(dir.path() + "/out/telemetry.csv");
  EXPECT_EQ(csv.rows(), 51u) << "a row for the start and one per frame";
}

TEST(CommandLine, IntervalThinsTheTelemetryEvenWhenFramesAreLonger) {
  TempDir dir;
  const std::string file = dir.write("thin.scn", kPassive);
  // 0.04 s frames, a row every 0.5 s: at 0, then the first frame at or past each half second
  auto r = run_program("run '" + file + "' --quiet --until 2 --frame-rate 25 --interval 0.5 --out '" + dir.path() + "/a'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // Rows fall at 0, 0.52, 1.0, 1.52 and 2.0 s. The due times stay on the half seconds; counted
  // from the last row written they would drift to 0.52, 1.04 and 1.56 and give only four.
  EXPECT_EQ(clitest::read_csv(dir.path() + "/a/telemetry.csv").rows(), 5u);
  // 1 s frames, a row asked for every 0.25 s: one row per frame
  r = run_program("run '" + file + "' --quiet --until 5 --frame-rate 1 --interval 0.25 --out '" + dir.path() + "/b'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // Rows at 0, 1, 2, 3, 4 and 5 s: several due times passed within one frame do not add rows.
  EXPECT_EQ(clitest::read_csv(dir.path() + "/b/telemetry.csv").rows(), 6u);
}

TEST(CommandLine, VersionNamesTheVersionTheBuildTypeAndTheCompiler) {
  const auto r = run_program("--version");
  EXPECT_EQ(r.exit_code, 0);
  // tavrin-sim <major>.<minor>.<patch> (<build type> build, <compiler> <version>)
  int major = -1, minor = -1, patch = -1, end = 0;
  char type[32] = "", compiler[32] = "";
  // %n stores how many characters were read, but only if all before it matched; otherwise end
  // stays 0 and the last check compares the whole output and fails. The width 31 leaves room for
  // the closing zero in the 32-byte buffers.
  std::sscanf(r.output.c_str(), "tavrin-sim %d.%d.%d (%31s build, %31s %*[0-9.])%n", &major, &minor, &patch, type,
              compiler, &end);
  EXPECT_GE(major, 0) << r.output;
  EXPECT_GE(patch, 0) << r.output;
  EXPECT_GT(std::strlen(type), 0u) << r.output;
  EXPECT_GT(std::strlen(compiler), 0u) << r.output;
  EXPECT_EQ(r.output.substr(end), "\n") << "one line, all of it read: " << r.output;
}

TEST(CommandLine, RunOptionsWorkWithoutTheRunCommand) {
  TempDir dir;
  // the default scenario, quiet: nothing printed, outputs where run puts them
  auto r = run_program("--quiet --until 5", dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "");
  auto summary = nlohmann::json::parse(clitest::read_text(dir.path() + "/out/armed_sortie/summary.json"));
  // A run cut off by --until counts as "stopped", with exit code 0, and not as "failed".
  EXPECT_EQ(summary["outcome"], "stopped");
  // a file first, then options
  r = run_program("'" TAVRIN_SOURCE_DIR "/scenarios/clean_refuel.scn' --until 30", dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("tavrin-sim: clean_refuel stopped: at --until 30 s\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("simulated time         30.0 s"), std::string::npos) << r.output;
  summary = nlohmann::json::parse(clitest::read_text(dir.path() + "/out/clean_refuel/summary.json"));
  // Simulated time is compared with a tolerance because frame lengths add up with rounding.
  EXPECT_NEAR(summary["sim_seconds"].get<double>(), 30.0, 1e-6);
}

// Tries each option with each value, both with and without the run command, as the two forms must
// refuse alike. The value 1e9 is a proper positive number and fails only on the upper bound.
TEST(CommandLine, NumbersOutsideTheirBoundsAreRefusedWithOneLine) {
  for (const char *option : {"--until", "--interval", "--frame-rate"}) {
    for (const char *value : {"nan", "inf", "0", "-1", "ten", "1e9"}) {
      for (const char *command : {"", "run armed_sortie "}) {
        const std::string args = std::string(command) + option + " " + value;
        const auto r = run_program(args);
        EXPECT_EQ(r.exit_code, 2) << args << "\n" << r.output;
        // The first newline must also be the last character, so no usage text may follow the
        // message.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
        EXPECT_NE(r.output.find(std::string(option) + ": expected a number > 0 and <= "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(std::string("got '") + value + "'"), std::string::npos) << r.output;
      }
    }
  }
}

TEST(CommandLine, SetOverridesTheInitialStateOrSaysWhyNot) {
  TempDir dir;
  const std::string out = dir.path() + "/out";
  // each --set takes one value: the scenario named after them is still the scenario
  auto r = run_program("--quiet --until 1 --set Tavrin.altitude=100 --set Tavrin.fuel=0.25 clean_refuel --out '" + out +
                       "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto csv = clitest::read_csv(out + "/telemetry.csv");
  // The first row is the start of the run, before the flight has changed the values set.
  EXPECT_NEAR(csv.col.at("alt_m").front(), 100.0, 0.01);
  // Fuel is given as a fraction of the tank: 0.25 of 33000 kg is 8250 kg.
  EXPECT_NEAR(csv.col.at("prop_main_kg").front(), 0.25 * 33000.0, 0.5);
  r = run_program("run clean_refuel --set Tavrin.speed=3 --out '" + out + "'");
  EXPECT_EQ(r.exit_code, 2);
  // Matching at position 0 means the message opens with the option exactly as it was typed.
  EXPECT_EQ(r.output.rfind("tavrin-sim: --set Tavrin.speed=3: unknown field 'speed'", 0), 0u) << r.output;
}

// The same hint serves scenario names, class names and keys. An unknown scenario or class stops
// the check with 2, while an unknown key is only a warning, so its code is 0 until --strict is
// given.
TEST(CommandLine, MistypedNamesGetTheNearestKnownOne) {
  TempDir dir;
  const std::string cls = dir.write("c.scn", "BEGIN_SHIPS\nT:TavrinClaen\n  STATUS Landed Earth\nEND\nEND_SHIPS\n");
  const std::string key = dir.write("k.scn", "BEGIN_SHIPS\nT:TavrinClean\n  STATUS Landed Earth\n  HEADNG 90\nEND\nEND_SHIPS\n");
  struct Case {
    std::string args;
    int code;
    const char *message;
  };
  for (const Case &c : {Case{"check claen_refuel", 2, "claen_refuel: no such file, nor a ready-made scenario (did you mean 'clean_refuel'?)"},
                        Case{"check '" + cls + "'", 2, "unknown or bad vessel class 'TavrinClaen' (did you mean 'TavrinClean'?)"},
                        Case{"check '" + key + "'", 0, "line 'HEADNG' is not used by this host and its value is lost (did you mean 'HEADING'?)"},
                        Case{"check --strict '" + key + "'", 2, "(did you mean 'HEADING'?)"}}) {
    const auto r = run_program(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(CommandLine, ACrashIsSaidAsSuchThoughTheRunStoppedAsAsked) {
  TempDir dir;
  const std::string out = dir.path() + "/out";
  // the engine starts off: dropped from 200 m the helicopter falls
  const auto r = run_program("clean_refuel --set Tavrin.altitude=200 --set Tavrin.airspeed=30 --until 20 --out '" + out + "'");
  EXPECT_EQ(r.exit_code, 0) << "the exit code tells how the run ended, not how the flight went\n" << r.output;
  // The expected text runs over the line break on purpose: the warning must come directly under
  // the line that says how the run ended.
  EXPECT_NE(r.output.find("stopped: at --until 20 s\n  WARNING: crash: Tavrin hit the ground at"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("flight                 crashed (Tavrin)"), std::string::npos) << r.output;
  const auto flight = nlohmann::json::parse(clitest::read_text(out + "/summary.json"))["flight"];
  EXPECT_EQ(flight["focus_result"], "crashed");
  EXPECT_TRUE(flight["focus_crashed"].get<bool>());
  ASSERT_GE(flight["impacts"].size(), 1u);
  EXPECT_EQ(flight["impacts"][0]["vessel"], "Tavrin");
  // Vertical speed is negative downwards, so a crash lies below the negated limit.
  EXPECT_LT(flight["impacts"][0]["vspeed_mps"].get<double>(), -sim::report::kCrashSpeed);
}

// One file is wrong in its flight plan, the other in a vessel's key, and each holds exactly one
// warning, as the count in the message requires.
TEST(CommandLine, StrictMakesEveryWarningAnError) {
  TempDir dir;
  const std::string after_end =
      dir.write("after_end.scn", kPassive + "BEGIN_FLIGHTPLAN\n  AT 1 END\n  AT 2 KEY G\nEND_FLIGHTPLAN\n");
  const std::string typo = dir.write("typo.scn", "BEGIN_SHIPS\nM:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed Earth\n"
                                                 "  FULE 0.5\nEND\nEND_SHIPS\n");
  for (const std::string &file : {after_end, typo}) {
    SCOPED_TRACE(file);
    const std::string out = " --out '" + dir.path() + "/out'";
    auto r = run_program("check '" + file + "'");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("warning: " + file + ":"), std::string::npos) << r.output;
    r = run_program("check --strict '" + file + "'");
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find("1 warning(s), and --strict makes them errors"), std::string::npos) << r.output;
    r = run_program("run '" + file + "' --strict --until 1" + out);
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find("warning: " + file + ":"), std::string::npos) << r.output;
    // The output folder is shared by both files and must not exist after either, which shows the
    // refusal came before any output was made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out")) << "nothing flown";
  }
  const auto r = run_program("check after_end.scn", dir.path());
  EXPECT_NE(r.output.find("after_end.scn:8: 'AT 2 KEY G' comes after END (line 7) and never fires"), std::string::npos) << r.output;
}

TEST(CommandLine, RealtimeHoldsEachFrameToTheWallClock) {
  TempDir dir;
  const std::string file = dir.write("slow.scn", kPassive);
  const auto r = run_program("run '" + file + "' --quiet --realtime --until 0.5 --out '" + dir.path() + "/out'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto summary = nlohmann::json::parse(clitest::read_text(dir.path() + "/out/summary.json"));
  const double real = summary["real_seconds"].get<double>();   // at time acceleration 1: the simulated time
  // The sum of the frame lengths may end a hair under 0.5, hence the small allowance.
  EXPECT_GE(real, 0.5 - 1e-9) << "the clock stops at --until, within the rounding of its sum";
  // The wall time has no allowance: holding frames back can only make the run take as long as its
  // real-time clock, or longer.
  EXPECT_GE(summary["wall_seconds"].get<double>(), real) << "no faster than the real-time clock";
}

}  // namespace
