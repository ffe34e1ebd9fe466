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
  EXPECT_EQ(f.last("airspeed_mps"), 0.0);
  EXPECT_EQ(f.last("rotor_max_n"), 0.0) << "engine off: the rotor has no thrust";
  EXPECT_EQ(f.last("snd_engine"), 0.0) << "the engine loop was stopped";
  EXPECT_EQ(f.last("rotor_turn"), 0.0) << "the rotor stands still";
  EXPECT_EQ(f.last("anim_rotor_at_speed"), 0.0) << "the at-speed indicator is out";
  // the engine was started and stopped once each, both consumed
  int g_presses = 0;
  for (const auto &k : f.of_type("key"))
    if (k["key"] == "G" && k["down"] == true) g_presses += k["consumed"] == 1 ? 1 : 100;
  EXPECT_EQ(g_presses, 2);
}

TEST(ScenarioFlight, DefaultRunIsTheArmedSortieAndPrintsItsSummary) {
  const Flight &f = flight("armed_sortie");
  EXPECT_EQ(f.result.exit_code, 0) << f.result.output;
  for (const char *line : {"armed_sortie completed", "wall-clock time", "flight                 landed (Tavrin)", "simulated time", "real-time factor", "max altitude",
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
    EXPECT_EQ(m["vessel"], "Stryvel-Hellfire" + n);
    EXPECT_EQ(m["class"], "Ombrel\\Stryvel-Hellfire" + n);
    EXPECT_EQ(m["status"], "flight");
    EXPECT_GT(m["alt_m"].get<double>(), 10.0);
    EXPECT_GT(m["t_s"].get<double>(), last_t) << "one by one";
    last_t = m["t_s"];
    // falling away: lower than where it left the pod a second later
    const double t0 = m["t_s"], alt0 = m["alt_m"];
    bool fell = false;
    for (size_t r = 0; r < f.tracks.rows(); ++r)
      if (f.tracks.cells[r][1] == m["vessel"] && f.tracks.col.at("t_s")[r] > t0 + 1.0 && f.tracks.col.at("t_s")[r] < t0 + 2.0)
        fell = f.tracks.col.at("alt_m")[r] < alt0 - 1.0;
    EXPECT_TRUE(fell) << m["vessel"];
  }
  // all eight gone from the pod: the helicopter keeps airframe, pod and cockpit
  const auto meshes = f.of_type("mesh_list");
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes.back()["count"], 3);
  EXPECT_GT(f.summary["focus"]["max_altitude_m"].get<double>(), 250.0) << "climbed to about 300 m";
  EXPECT_LT(f.summary["focus"]["max_altitude_m"].get<double>(), 350.0);
}

TEST(ScenarioFlight, ArmedSortieEndsParked) { expect_parked(flight("armed_sortie")); }

// Every event names its frame, its time on the step grid, its type and its vessel; the
// helicopter's flight reads as engine start, lift-off, touchdown, engine stop, landed (at rest
// without thrust for a while).
TEST(ScenarioFlight, EventsCarryFrameTimeAndVesselAndTellTheFlight) {
  const Flight &f = flight("armed_sortie");
  ASSERT_FALSE(f.events.empty());
  const double step = 10.0 / 60.0;   // time acceleration 10 at 60 Hz, from the first frame on
  std::vector<std::string> heli;
  for (const auto &e : f.events) {
    ASSERT_TRUE(e.contains("frame") && e.contains("t_s") && e.contains("type") && e.contains("vessel")) << e.dump();
    ASSERT_TRUE(e["vessel"].is_string()) << e.dump();
    const double t = e["t_s"], frames = t / step;
    EXPECT_NEAR(frames, e["frame"].get<double>(), 1e-4) << e.dump();
    // written shortest after rounding: never 0.9999999999999999 or 12.333333333333334
    EXPECT_LE(std::to_string(t).size(), 14u) << e.dump();
    const std::string type = e["type"];
    if (e["vessel"] == "Tavrin" && type != "key" && type != "sound" && type != "mesh_list" && type != "plan" &&
        type != "time_accel" && type != "vessel_created")
      heli.push_back(type);
  }
  EXPECT_EQ(heli, (std::vector<std::string>{"engine_start", "lift_off", "touchdown", "engine_stop", "landed"}));
  for (const auto &e : f.of_type("touchdown"))
    if (e["vessel"] == "Tavrin") {
      EXPECT_LT(e["vspeed_mps"].get<double>(), 0.0) << "descending at contact";
      EXPECT_GT(e["vspeed_mps"].get<double>(), -3.0) << "gently";
    }
  // each missile's first contact is an impact, and it comes to rest later
  std::map<std::string, std::vector<std::string>> missiles;
  for (const auto &e : f.events) {
    const std::string vessel = e["vessel"], type = e["type"];
    if (vessel.rfind("Stryvel-Hellfire", 0) == 0 && (type == "touchdown" || type == "impact" || type == "landed"))
      missiles[vessel].push_back(type);
  }
  ASSERT_EQ(missiles.size(), 8u);
  for (const auto &[name, events] : missiles) {
    EXPECT_EQ(events.front(), "impact") << name;
    EXPECT_EQ(events.back(), "landed") << name;
  }
}

// The CSV's columns carry their units, the schema beside it explains each one, and every cell
// reads back as a number (or is a documented blank).
TEST(ScenarioFlight, TelemetryColumnsAreNamedWithUnitsAndDescribedByTheSchema) {
  const Flight &f = flight("tanks_jettison");
  const auto schema = nlohmann::json::parse(clitest::read_text(f.out + "/telemetry.schema.json"));
  ASSERT_EQ(schema["columns"].size(), f.telemetry.header.size());
  for (size_t i = 0; i < f.telemetry.header.size(); ++i) {
    EXPECT_EQ(schema["columns"][i]["name"], f.telemetry.header[i]);
    EXPECT_FALSE(schema["columns"][i]["meaning"].get<std::string>().empty()) << f.telemetry.header[i];
  }
  for (const char *c : {"t_s", "alt_m", "airspeed_mps", "vspeed_mps", "pitch_deg", "bank_deg", "heading_deg", "mass_kg",
                        "prop_main_kg", "prop_tank1_kg", "prop_tank2_kg", "rotor_max_n", "anim_rotor", "anim_compass",
                        "snd_frequency_hz"})
    EXPECT_TRUE(f.telemetry.col.count(c)) << c;
  for (double h : f.telemetry.col.at("heading_deg")) {
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 360.0);
  }
  // blanks only where the schema allows them: the deleted tanks, the rotor turn in a wrapping step
  for (const auto &[name, values] : f.telemetry.col) {
    if (name == "prop_tank1_kg" || name == "prop_tank2_kg" || name == "rotor_turn") continue;
    for (double v : values) ASSERT_FALSE(std::isnan(v)) << name;
  }
}

// Two helicopters: both are recorded, and the summary gives each one's own figures by name.
TEST(ScenarioFlight, TwoHelicoptersAreBothRecordedAndTheSummaryNamesEach) {
  clitest::TempDir dir;
  const std::string file = dir.write("pair.scn", R"(BEGIN_FOCUS
  Ship Parked
END_FOCUS
BEGIN_SHIPS
Parked:TavrinClean
  STATUS Landed Earth
  POS 12.5 41.9
  HEADING 0
  FUEL 1
END
Climber:TavrinClean
  STATUS Landed Earth
  POS 12.5005 41.9
  HEADING 0
  FUEL 1
END
END_SHIPS
BEGIN_FLIGHTPLAN
  AT 0 TIMEACC 10
  AT 1 KEY G @Climber
  AFTER 86 CLIMB 6 @Climber
  WHEN ALT > 60 CLIMB 0 @Climber
  AFTER 2 END
END_FLIGHTPLAN
)");
  const std::string out = dir.path() + "/out";
  const auto r = clitest::run_program("run '" + file + "' --out '" + out + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto summary = nlohmann::json::parse(clitest::read_text(out + "/summary.json"));
  EXPECT_EQ(summary["focus"]["vessel"], "Parked");
  EXPECT_LT(summary["focus"]["max_altitude_m"].get<double>(), 3.0);
  std::map<std::string, nlohmann::json> by_name;
  for (const auto &v : summary["vessels"]) by_name[v["name"]] = v;
  ASSERT_EQ(by_name.size(), 2u);
  EXPECT_LT(by_name["Parked"]["max_altitude_m"].get<double>(), 3.0);
  EXPECT_GT(by_name["Climber"]["max_altitude_m"].get<double>(), 60.0);
  EXPECT_GT(by_name["Climber"]["propellant_used_kg"].get<double>(), by_name["Parked"]["propellant_used_kg"].get<double>());
  const size_t line = r.output.find("max altitude");
  ASSERT_NE(line, std::string::npos) << r.output;
  EXPECT_NE(r.output.substr(line, r.output.find('\n', line) - line).find("(Parked)"), std::string::npos)
      << "the headline figure names its vessel\n" << r.output;
  EXPECT_NE(r.output.find("Climber"), std::string::npos) << "the other ship's figures are printed too\n" << r.output;
  // both tracked; the climber's own events name it
  const auto tracks = clitest::read_csv(out + "/tracks.csv");
  std::map<std::string, int> points;
  for (const auto &row : tracks.cells) ++points[row[1]];
  EXPECT_GT(points["Parked"], 100);
  EXPECT_EQ(points["Parked"], points["Climber"]);
  bool climber_lifted = false;
  for (const auto &e : clitest::read_json_lines(out + "/events.jsonl"))
    if (e["type"] == "lift_off") {
      EXPECT_EQ(e["vessel"], "Climber");
      climber_lifted = true;
    }
  EXPECT_TRUE(climber_lifted);
}

TEST(ScenarioFlight, TanksAreReleasedOnceAndTheMassDropsByWhatTheyHeld) {
  const Flight &f = flight("tanks_jettison");
  ASSERT_EQ(f.result.exit_code, 0) << f.result.output;
  int tanks = 0;
  double released_at = -1;
  for (const auto &e : f.of_type("vessel_created"))
    if (e["by_module"] == true) {
      ++tanks;
      EXPECT_EQ(e["vessel"], "Plenmor-Droptanks");
      EXPECT_EQ(e["class"], "Quarn\\Plenmor-Droptanks");
      EXPECT_GT(e["alt_m"].get<double>(), 10.0) << "released in flight";
      released_at = e["t_s"];
    }
  EXPECT_EQ(tanks, 1);
  const auto &t = f.telemetry.col.at("t_s");
  const auto &mass = f.telemetry.col.at("mass_kg");
  for (size_t i = 1; i < t.size(); ++i)
    if (t[i] > released_at) {   // released in the pre-step of the frame after the row at its time
      EXPECT_NEAR(mass[i - 1] - mass[i], kTankPropellant, 50.0) << "at " << t[i] << " s: the tanks' 40000 kg, and a "
                                                                    "step's burn";
      EXPECT_TRUE(std::isnan(f.telemetry.col.at("prop_tank1_kg")[i])) << "the tank resources are gone";
      EXPECT_TRUE(std::isnan(f.telemetry.col.at("prop_tank2_kg")[i]));
      break;
    }
}

TEST(ScenarioFlight, TanksScenarioRefuelsAfterLandingAndEndsParked) {
  const Flight &f = flight("tanks_jettison");
  EXPECT_EQ(f.last("prop_main_kg"), kMainCapacity);
  EXPECT_LT(f.summary["focus"]["propellant_added_kg"].get<double>(), 2000.0) << "only what the flight burned is refilled";
  EXPECT_GT(f.summary["focus"]["propellant_added_kg"].get<double>(), 0.0);
  expect_parked(f);
}

TEST(ScenarioFlight, CleanScenarioRefuelsTo33000AfterLandingAndEndsParked) {
  const Flight &f = flight("clean_refuel");
  ASSERT_EQ(f.result.exit_code, 0) << f.result.output;
  const auto &prop = f.telemetry.col.at("prop_main_kg");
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
