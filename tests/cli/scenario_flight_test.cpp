// The ready-made scenarios flown to their end by the program, each checked for its outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

using clitest::Csv;

const double kTankPropellant = 40000.0;   // two full drop tanks [kg]
const double kMainCapacity = 33000.0;     // [kg]

// One run of a scenario, shared by the tests that read it.
struct Flight {
  clitest::TempDir dir;
  clitest::Result result;
  std::string out;
  Csv telemetry, tracks;
  std::vector<nlohmann::json> events;
  nlohmann::json summary;

  std::vector<nlohmann::json> of_type(const std::string &type) const {
    std::vector<nlohmann::json> v;
    for (const auto &e : events)
      if (e["type"] == type) v.push_back(e);
    return v;
  }
  double last(const std::string &column) const { return telemetry.col.at(column).back(); }
};

// Flies a scenario once. The armed sortie is flown as a user flies it, with no arguments, in a
// folder of its own: it is the default run.
const Flight &flight(const std::string &name) {
  static std::map<std::string, std::unique_ptr<Flight>> flights;
  auto &f = flights[name];
  if (f) return *f;
  f = std::make_unique<Flight>();
  if (name == "armed_sortie") {
    f->result = clitest::run_program("", f->dir.path());
    f->out = f->dir.path() + "/out/armed_sortie";
  } else {
    f->out = f->dir.path() + "/out";
    f->result = clitest::run_program("run " + name + " --out '" + f->out + "'");
  }
  f->telemetry = clitest::read_csv(f->out + "/telemetry.csv");
  f->tracks = clitest::read_csv(f->out + "/tracks.csv");
  f->events = clitest::read_json_lines(f->out + "/events.jsonl");
  const std::string summary = clitest::read_text(f->out + "/summary.json");
  f->summary = summary.empty() ? nlohmann::json::object() : nlohmann::json::parse(summary);
  return *f;
}

// Landed at the end, with the engine off and the rotor stopped.
void expect_parked(const Flight &f) {
  ASSERT_FALSE(f.telemetry.col.empty());
  EXPECT_EQ(f.last("landed"), 1.0);
  EXPECT_EQ(f.last("airspeed"), 0.0);
  EXPECT_EQ(f.last("rotor_max"), 0.0) << "engine off: the rotor has no thrust";
  EXPECT_EQ(f.last("snd_engine"), 0.0) << "the engine loop was stopped";
  EXPECT_EQ(f.last("rotor_turn"), 0.0) << "the rotor stands still";
  EXPECT_EQ(f.last("anim_5"), 0.0) << "the at-speed indicator is out";
  // the engine was started and stopped once each, both consumed
  int g_presses = 0;
  for (const auto &k : f.of_type("key"))
    if (k["key"] == "G" && k["down"] == true) g_presses += k["consumed"] == 1 ? 1 : 100;
  EXPECT_EQ(g_presses, 2);
}

TEST(ScenarioFlight, DefaultRunIsTheArmedSortieAndPrintsItsSummary) {
  const Flight &f = flight("armed_sortie");
  EXPECT_EQ(f.result.exit_code, 0) << f.result.output;
  for (const char *line : {"armed_sortie completed", "duration", "simulated time", "real-time factor", "max altitude",
                           "max airspeed", "propellant used", "stores released        8", "vessels created",
                           "outputs                out/armed_sortie"})
    EXPECT_NE(f.result.output.find(line), std::string::npos) << line << " in\n" << f.result.output;
  for (const char *file : {"telemetry.csv", "tracks.csv", "events.jsonl", "summary.json", "report.html", "host.log",
                           "sound.log"})
    EXPECT_FALSE(clitest::read_text(f.out + "/" + file).empty()) << file;
  EXPECT_EQ(f.summary["outcome"], "completed");
}

TEST(ScenarioFlight, ArmedSortieReleasesEightMissilesThatFallAway) {
  const Flight &f = flight("armed_sortie");
  std::vector<nlohmann::json> missiles;
  for (const auto &e : f.of_type("vessel_created"))
    if (e["by_module"] == true) missiles.push_back(e);
  ASSERT_EQ(missiles.size(), 8u);
  double last_t = 0;
  for (size_t i = 0; i < missiles.size(); ++i) {
    const auto &m = missiles[i];
    const std::string n = std::to_string(i + 1);
    EXPECT_EQ(m["name"], "Stryvel-Hellfire" + n);
    EXPECT_EQ(m["class"], "Ombrel\\Stryvel-Hellfire" + n);
    EXPECT_EQ(m["status"], "flight");
    EXPECT_GT(m["alt"].get<double>(), 10.0);
    EXPECT_GT(m["t"].get<double>(), last_t) << "one by one";
    last_t = m["t"];
    // falling away: lower than where it left the pod a second later
    const double t0 = m["t"], alt0 = m["alt"];
    bool fell = false;
    for (size_t r = 0; r < f.tracks.rows(); ++r)
      if (f.tracks.cells[r][1] == m["name"] && f.tracks.col.at("t")[r] > t0 + 1.0 && f.tracks.col.at("t")[r] < t0 + 2.0)
        fell = f.tracks.col.at("alt")[r] < alt0 - 1.0;
    EXPECT_TRUE(fell) << m["name"];
  }
  // all eight gone from the pod: the helicopter keeps airframe, pod and cockpit
  const auto meshes = f.of_type("mesh_list");
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes.back()["count"], 3);
  EXPECT_GT(f.summary["max_altitude"].get<double>(), 250.0) << "climbed to about 300 m";
  EXPECT_LT(f.summary["max_altitude"].get<double>(), 350.0);
}

TEST(ScenarioFlight, ArmedSortieEndsParked) { expect_parked(flight("armed_sortie")); }

TEST(ScenarioFlight, TanksAreReleasedOnceAndTheMassDropsByWhatTheyHeld) {
  const Flight &f = flight("tanks_jettison");
  ASSERT_EQ(f.result.exit_code, 0) << f.result.output;
  int tanks = 0;
  double released_at = -1;
  for (const auto &e : f.of_type("vessel_created"))
    if (e["by_module"] == true) {
      ++tanks;
      EXPECT_EQ(e["name"], "Plenmor-Droptanks");
      EXPECT_EQ(e["class"], "Quarn\\Plenmor-Droptanks");
      EXPECT_GT(e["alt"].get<double>(), 10.0) << "released in flight";
      released_at = e["t"];
    }
  EXPECT_EQ(tanks, 1);
  const auto &t = f.telemetry.col.at("t");
  const auto &mass = f.telemetry.col.at("mass");
  for (size_t i = 1; i < t.size(); ++i)
    if (t[i] > released_at + 1e-5) {   // the first row after the release; times carry nine digits
      EXPECT_NEAR(mass[i - 1] - mass[i], kTankPropellant, 50.0) << "at " << t[i] << " s: the tanks' 40000 kg, and a "
                                                                    "step's burn";
      EXPECT_TRUE(std::isnan(f.telemetry.col.at("prop_1")[i])) << "the tank resources are gone";
      EXPECT_TRUE(std::isnan(f.telemetry.col.at("prop_2")[i]));
      break;
    }
}

TEST(ScenarioFlight, TanksScenarioRefuelsAfterLandingAndEndsParked) {
  const Flight &f = flight("tanks_jettison");
  EXPECT_EQ(f.last("prop_0"), kMainCapacity);
  EXPECT_LT(f.summary["propellant_added"].get<double>(), 2000.0) << "only what the flight burned is refilled";
  EXPECT_GT(f.summary["propellant_added"].get<double>(), 0.0);
  expect_parked(f);
}

TEST(ScenarioFlight, CleanScenarioRefuelsTo33000AfterLandingAndEndsParked) {
  const Flight &f = flight("clean_refuel");
  ASSERT_EQ(f.result.exit_code, 0) << f.result.output;
  const auto &prop = f.telemetry.col.at("prop_0");
  EXPECT_LE(prop.front(), 0.5 * kMainCapacity) << "took off half full";
  EXPECT_EQ(prop.back(), kMainCapacity);
  // refilled at once, while at rest on the ground
  const auto &landed = f.telemetry.col.at("landed");
  for (size_t i = 1; i < prop.size(); ++i)
    if (prop[i] > prop[i - 1]) {
      EXPECT_EQ(prop[i], kMainCapacity);
      EXPECT_EQ(landed[i], 1.0);
    }
  expect_parked(f);
}

}  // namespace
