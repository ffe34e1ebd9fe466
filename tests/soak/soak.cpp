// Random flights from fixed seeds: each seed makes a valid scenario (a random build, landed or in
// flight, a random flight plan of keys, hover, climb, attitude inputs, navigation modes, time
// acceleration and camera changes), flies it with tavrin-sim and checks what the outputs must
// always show, however the flight went.
//
//   tavrin_soak [FIRST [COUNT]]      seeds FIRST .. FIRST+COUNT-1; TAVRIN_SOAK_SEEDS=N sets COUNT
//
// Exit 0 when every seed holds, 1 otherwise; each failure prints its seed, what broke and the
// scenario, so `tavrin_soak SEED 1` flies it again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace {

using clitest::Csv;
using nlohmann::json;

const char *const kBuilds[] = {"TavrinArmed", "TavrinClean", "TavrinTanks"};
const double kSoakUntil = 600;          // bound on a flight, far beyond any plan made here [s]
const int kMissiles = 8;
const int kLaunchSlot = 4;              // the sound slot of a missile launch
const double kMassSlack = 1e-6;         // [kg]
// columns every telemetry row has, whatever the vessel
const char *const kAlwaysThere[] = {"t_s", "pos_x_m", "pos_y_m", "pos_z_m", "alt_m", "vel_x_mps", "vel_y_mps",
                                    "vel_z_mps", "airspeed_mps", "pitch_deg", "bank_deg", "heading_deg", "mass_kg"};

// The telemetry column of propellant resource i (the vessel's own first, then its tanks).
std::string prop_column(int i) { return i == 0 ? "prop_main_kg" : "prop_tank" + std::to_string(i) + "_kg"; }

class Dice {
 public:
  explicit Dice(unsigned long long seed) : rng_(seed) {}
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return real(0, 1) < p; }
  template <typename T, size_t N>
  const T &pick(const T (&options)[N]) { return options[whole(0, static_cast<int>(N) - 1)]; }

 private:
  std::mt19937_64 rng_;
};

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string ship(Dice &d, const std::string &build) {
  std::string s = "T:" + build + "\n";
  const std::string where = "  POS " + num(d.real(-180, 180)) + " " + num(d.real(-60, 60)) + "\n" +
                            "  HEADING " + num(d.real(0, 360)) + "\n";
  if (d.chance(0.5)) {
    s += "  STATUS Landed Earth\n" + where;
  } else {
    s += "  STATUS Orbiting Earth\n" + where + "  ALT " + num(d.real(30, 1500)) + "\n" + "  ATTITUDE " +
         num(d.real(-10, 10)) + " " + num(d.real(-10, 10)) + "\n" + "  RVEL 0 " + num(d.real(-2, 2)) + " " +
         num(d.real(0, 60)) + "\n";
  }
  // resources no line fills start empty: most flights get fuel to fly on
  if (d.chance(0.7)) s += "  FUEL " + num(d.real(0.1, 1)) + "\n";
  else s += "  PRPLEVEL 0:" + num(d.real(0, 1)) + "\n";
  return s + "END\n";
}

std::string action(Dice &d) {
  static const char *const kKeys[] = {"G", "J", "J", "J", "K", "K"};
  static const char *const kAxes[] = {"PITCH", "YAW", "BANK", "ELEVATOR"};
  static const char *const kModes[] = {"KILLROT", "HLEVEL", "HOLDALT"};
  static const char *const kAccel[] = {"0.1", "0.5", "1", "2", "5", "10"};
  switch (d.whole(0, 7)) {
    case 0:
    case 1: return std::string("KEY ") + d.pick(kKeys);
    case 2: return "HOVER " + num(d.real(0, 1)) + (d.chance(0.5) ? " OVER " + num(d.real(0.5, 10)) : "");
    case 3: return "CLIMB " + num(d.real(-10, 10));
    case 4: return std::string(d.pick(kAxes)) + " " + num(d.real(-1, 1)) + " FOR " + num(d.real(0.2, 5));
    case 5: return std::string("NAVMODE ") + (d.chance(0.6) ? "ON " : "OFF ") + d.pick(kModes);
    case 6: return std::string("CAMERA ") + (d.chance(0.5) ? "COCKPIT" : "EXTERNAL");
    default: return std::string("TIMEACC ") + d.pick(kAccel);
  }
}

struct Flight {
  std::string build, text;
};

Flight make_flight(unsigned long long seed) {
  Dice d(seed);
  Flight f;
  f.build = d.pick(kBuilds);
  f.text = "BEGIN_DESC\nSoak seed " + std::to_string(seed) + "\nEND_DESC\n";
  if (d.chance(0.3)) f.text += "BEGIN_CAMERA\n  MODE Cockpit\nEND_CAMERA\n";
  f.text += "BEGIN_SHIPS\n" + ship(d, f.build) + "END_SHIPS\nBEGIN_FLIGHTPLAN\n";
  // the engine is started early in most flights, so the rest of the plan has a rotor to drive; the
  // others rest on the ground long enough to settle and refuel
  if (d.chance(0.6)) f.text += "  AT " + num(d.real(0, 2)) + " KEY G\n";
  const int lines = d.whole(4, 14);
  for (int i = 0; i < lines; ++i) f.text += "  AFTER " + num(d.real(0.2, 15)) + " " + action(d) + "\n";
  // the end comes a while after the last action, so a store it released has become a vessel
  f.text += "  AFTER " + num(d.real(1, 10)) + " END\nEND_FLIGHTPLAN\n";
  return f;
}

// What the flights did, so that a run shows the checks had something to check.
struct Tally {
  int missiles = 0, tanks = 0, refuels = 0, failures_exit = 0;
};

class Checker {
 public:
  void fail(const std::string &what) {
    if (failures_.size() < 10) failures_.push_back(what);
  }
  const std::vector<std::string> &failures() const { return failures_; }

 private:
  std::vector<std::string> failures_;
};

bool finite_json(const json &j) {
  if (j.is_number()) return std::isfinite(j.get<double>());
  if (j.is_null()) return false;
  if (j.is_structured())
    for (const auto &x : j)
      if (!finite_json(x)) return false;
  return true;
}

void check_csv_finite(Checker &c, const Csv &csv, const std::string &file) {
  for (size_t r = 0; r < csv.rows(); ++r)
    for (size_t i = 0; i < csv.header.size(); ++i) {
      const std::string &cell = csv.cells[r][i];
      if (cell.empty() || csv.header[i] == "vessel") continue;
      const double v = csv.col.at(csv.header[i])[r];
      if (!std::isfinite(v)) c.fail(file + " row " + std::to_string(r + 1) + " " + csv.header[i] + " = '" + cell + "'");
    }
}

// Each resource's capacity, from a flight of nothing with every tank full.
std::vector<double> capacities(const std::string &build, const std::string &dir) {
  const std::string file = dir + "/full.scn";
  std::FILE *f = std::fopen(file.c_str(), "w");
  std::fprintf(f, "BEGIN_SHIPS\nT:%s\n  STATUS Landed Earth\n  POS 0 0\n  FUEL 1\nEND\nEND_SHIPS\n", build.c_str());
  std::fclose(f);
  clitest::run_program("run '" + file + "' --quiet --until 0.001 --out '" + dir + "/full'");
  const Csv csv = clitest::read_csv(dir + "/full/telemetry.csv");
  std::vector<double> caps;
  for (int i = 0; csv.rows() && csv.col.count(prop_column(i)); ++i) caps.push_back(csv.col.at(prop_column(i))[0]);
  return caps;
}

void check_flight(Checker &c, const Flight &f, const std::string &out, const std::vector<double> &caps, Tally &tally) {
  const Csv tel = clitest::read_csv(out + "/telemetry.csv");
  if (tel.rows() == 0) return c.fail("no telemetry rows");
  check_csv_finite(c, tel, "telemetry.csv");
  for (const char *col : kAlwaysThere) {
    const auto it = tel.col.find(col);
    for (size_t r = 0; r < tel.rows(); ++r)
      if (it == tel.col.end() || !std::isfinite(it->second[r])) {
        c.fail(std::string("telemetry.csv row ") + std::to_string(r + 1) + ": no " + col);
        break;
      }
  }
  check_csv_finite(c, clitest::read_csv(out + "/tracks.csv"), "tracks.csv");
  const json summary = json::parse(clitest::read_text(out + "/summary.json"), nullptr, false);
  if (summary.is_discarded() || !finite_json(summary)) c.fail("summary.json has a number that is not finite");

  const auto events = clitest::read_json_lines(out + "/events.jsonl");
  std::vector<double> refuels;    // times of refuel requests (J on the builds that refuel)
  int launches = 0;
  std::set<std::string> missiles;
  int missile_events = 0, tanks = 0;
  for (const json &e : events) {
    if (!finite_json(e)) c.fail("events.jsonl: a number that is not finite in " + e.dump().substr(0, 200));
    const std::string type = e.value("type", "");
    if (type == "key" && e.value("key", "") == "J" && e.value("down", false) && f.build != "TavrinArmed")
      refuels.push_back(e.value("t_s", 0.0));
    // the launch slot plays for the missiles; the tank build uses it for its own release
    if (f.build == "TavrinArmed" && type == "sound" && e.value("vessel", "") == "T" && e.value("slot", 0) == kLaunchSlot && e.value("what", "") == "play")
      ++launches;
    if (type == "vessel_created" && e.value("by_module", false)) {
      const std::string cls = e.value("class", "");
      if (cls.rfind("Ombrel\\Stryvel-Hellfire", 0) == 0) {
        ++missile_events;
        missiles.insert(e.value("vessel", ""));
      } else if (cls == "Quarn\\Plenmor-Droptanks") {
        ++tanks;
      }
    }
  }
  tally.missiles += missile_events > 0;
  tally.tanks += tanks > 0;
  if (missile_events > kMissiles) c.fail(std::to_string(missile_events) + " missiles released, more than 8");
  if (static_cast<int>(missiles.size()) != missile_events) c.fail("a missile's vessel name came twice");
  if (missile_events != launches)
    c.fail(std::to_string(launches) + " missile launches but " + std::to_string(missile_events) + " missile vessels");
  if (f.build != "TavrinArmed" && missile_events) c.fail("missiles from " + f.build);
  if (tanks > 1) c.fail("drop tanks released " + std::to_string(tanks) + " times");
  if (f.build != "TavrinTanks" && tanks) c.fail("drop tanks from " + f.build);

  const auto &t = tel.col.at("t_s");
  const auto &mass = tel.col.at("mass_kg");
  for (size_t r = 1; r < tel.rows(); ++r) {
    if (!(mass[r] > mass[r - 1] + kMassSlack)) continue;
    // the telemetry's times carry nine digits
    const double slack = 1e-7 * std::max(1.0, t[r]);
    bool refuelled = false;
    for (double rt : refuels) refuelled = refuelled || (rt >= t[r - 1] - slack && rt <= t[r] + slack);
    tally.refuels += refuelled;
    if (!refuelled)
      c.fail("mass rose from " + num(mass[r - 1]) + " to " + num(mass[r]) + " kg at t " + num(t[r]) +
             " s without a refuel");
  }
  for (size_t i = 0; i < caps.size(); ++i) {
    const auto it = tel.col.find(prop_column(static_cast<int>(i)));
    if (it == tel.col.end()) continue;
    for (size_t r = 0; r < tel.rows(); ++r) {
      const double m = it->second[r];
      if (std::isnan(m)) continue;   // a resource deleted (the tanks dropped)
      if (m < 0 || m > caps[i] + kMassSlack) {
        c.fail(prop_column(static_cast<int>(i)) + " = " + num(m) + " kg outside [0, " + num(caps[i]) + "] at t " + num(t[r]));
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  const unsigned long long first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  unsigned long long count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10;
  if (const char *n = std::getenv("TAVRIN_SOAK_SEEDS")) count = std::strtoull(n, nullptr, 10);

  clitest::TempDir dir;
  std::map<std::string, std::vector<double>> caps;
  for (const char *b : kBuilds) caps[b] = capacities(b, dir.path());
  int failed = 0;
  Tally tally;
  for (unsigned long long seed = first; seed < first + count; ++seed) {
    const Flight f = make_flight(seed);
    const std::string file = dir.write("soak.scn", f.text);
    const std::string out = dir.path() + "/out";
    const auto r = clitest::run_program("run '" + file + "' --quiet --until " + std::to_string(kSoakUntil) +
                                        " --out '" + out + "'");
    Checker c;
    if (r.exit_code != 0 && r.exit_code != 1) c.fail("exit code " + std::to_string(r.exit_code) + ": " + r.output);
    else check_flight(c, f, out, caps[f.build], tally);
    tally.failures_exit += r.exit_code == 1;
    if (c.failures().empty()) continue;
    ++failed;
    std::cerr << "seed " << seed << " (" << f.build << ", exit " << r.exit_code << "):\n";
    for (const auto &what : c.failures()) std::cerr << "  " << what << '\n';
    std::cerr << f.text << '\n';
  }
  std::cout << "soak: seeds " << first << ".." << first + count - 1 << ": " << count - failed << " held, " << failed
            << " failed (" << tally.missiles << " fired missiles, " << tally.tanks << " dropped tanks, " << tally.refuels
            << " refuels, " << tally.failures_exit << " ended with exit 1)\n";
  return failed ? 1 : 0;
}
