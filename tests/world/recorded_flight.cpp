/*
 * Flies a scenario in the host frame by frame and collects every value that leaves its bounds
 * against a recording of the same flight. The recorded rows and store lines are read into memory
 * first. After the start and after each flown frame the host's state is then sampled: a helicopter
 * row is compared at once, while store samples are only gathered. When the run ends, both store
 * tracks are reduced to first touchdown and first rest and compared. A missing file or malformed
 * row throws, whereas a value out of bounds is only added to the result.
 */
#include "tests/world/recorded_flight.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "sim/cli/frame_loop.h"
#include "sim/scenario/scenario.h"
#include "sim/world/kinematics.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

// Must stay far below the 0.1 s between frames, or one row would match two of them.
const double kSameTime = 1e-6;        // a frame's clock within this of a recorded time is that time [s]
const double kStepRate = 10.0;        // frames per second, as the recordings were flown [Hz]
const double kSampleInterval = 1.0;   // telemetry interval of the run [s]

std::string read_text(const std::string &path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A separator at the end adds no empty item, while one in the middle does: "a,b," gives two items,
// "a,,b" three.
std::vector<std::string> split(const std::string &line, char sep) {
  std::vector<std::string> out;
  std::stringstream s(line);
  std::string item;
  while (std::getline(s, item, sep)) out.push_back(item);
  return out;
}

// The recorded rows, each a map from column to its text.
using Row = std::map<std::string, std::string>;

std::vector<Row> read_rows(const std::string &path) {
  std::stringstream in(read_text(path));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> columns = split(line, ',');
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = split(line, ',');
    // Without this check a short row would be read past its end in the loop below.
    if (cells.size() != columns.size()) throw std::runtime_error(path + ": a row with " + std::to_string(cells.size()) + " cells");
    Row r;
    for (size_t i = 0; i < columns.size(); ++i) r[columns[i]] = cells[i];
    rows.push_back(r);
  }
  return rows;
}

// A store as one line of the events saw it (or the host at the same time).
struct StoreSample {
  double t, altitude;
  bool contact, landed;
};
using StoreTrack = std::map<std::string, std::vector<StoreSample>>;   // by vessel name

// "<t> store <name> alt <alt> ... status <0|1> ... contact <true|false> ...": lines of other kinds
// (weights, keys, new vessels) are left out.
StoreTrack read_store_lines(const std::string &path) {
  std::stringstream in(read_text(path));
  std::string line;
  StoreTrack track;
  while (std::getline(in, line)) {
    const std::vector<std::string> w = split(line, ' ');
    if (w.size() < 5 || w[1] != "store" || w[3] != "alt") continue;
    StoreSample s{std::stod(w[0]), std::stod(w[4]), false, false};
    // Starts after the vessel's name, so that a store called "status" is not taken for a key. A
    // key that is missing leaves its flag false.
    for (size_t i = 3; i + 1 < w.size(); ++i) {
      if (w[i] == "contact") s.contact = w[i + 1] == "true";
      if (w[i] == "status") s.landed = w[i + 1] == "1";
    }
    track[w[2]].push_back(s);
  }
  return track;
}

// When a store first touches the ground, and when and how high it first rests landed; negative
// times for what never happens.
struct StoreRest {
  double touchdown = -1, rest = -1, rest_altitude = 0;
};

// Needs the samples in time order, since the first hit of each kind is kept. Contact at 40.0 and
// landed at 40.2 and 40.3 give touchdown 40.0 and rest 40.2; a later bounce changes neither.
StoreRest rest_of(const std::vector<StoreSample> &samples) {
  StoreRest r;
  for (const StoreSample &s : samples) {
    if (s.contact && r.touchdown < 0) r.touchdown = s.t;
    if (s.landed && r.rest < 0) {
      r.rest = s.t;
      r.rest_altitude = s.altitude;
    }
  }
  return r;
}

std::string number(double x, int digits = 3) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << x;
  return s.str();
}

std::string yes_no(bool b) { return b ? "true" : "false"; }

class Comparer {
 public:
  Comparer(const Tolerances &tol, FlightComparison &out) : tol_(tol), out_(out) {}

  void helicopter_row(const Row &r, const sim::Vessel &v) {
    const std::string at = "t=" + r.at("t");
    ++out_.rows_compared;
    value(at, "alt", std::stod(r.at("alt")), sim::altitude(v), tol_.altitude_fraction, tol_.altitude_floor);
    value(at, "airspeed", std::stod(r.at("airspeed")), sim::airspeed(v), tol_.airspeed_fraction, tol_.airspeed_floor);
    value(at, "pitch_deg", std::stod(r.at("pitch_deg")), sim::pitch(v) * 180.0 / M_PI, 0.0, tol_.pitch);
    value(at, "bank_deg", std::stod(r.at("bank_deg")), sim::bank(v) * 180.0 / M_PI, 0.0, tol_.bank);
    flag(at, "contact", r.at("contact") == "true", sim::touches_ground(v));
    flag(at, "status", r.at("status") == "1", v.landed);
  }

  void store(const std::string &name, const StoreRest &recorded, const StoreRest &host) {
    ++out_.stores_compared;
    // The -1 of an event that never happened goes through the same bound. If neither side touched
    // down the difference is 0 and passes; recorded 60 against host -1 differs by 61, over the
    // bound of 3, and is reported.
    value(name, "touchdown time", recorded.touchdown, host.touchdown, tol_.store_fraction, 0.0);
    value(name, "rest time", recorded.rest, host.rest, tol_.store_fraction, 0.0);
    value(name, "rest altitude", recorded.rest_altitude, host.rest_altitude, tol_.store_fraction, 0.0);
  }

 private:
  // rows of the helicopter are named by their time, a store by its name
  void value(const std::string &row, const std::string &column, double recorded, double host, double fraction,
             double floor) {
    std::vector<Mismatch> *into = row.rfind("t=", 0) == 0 ? &out_.helicopter : &out_.stores;
    // With 5 % and a floor of 3, a recorded altitude of 40 is allowed 3 and one of 200 is allowed
    // 10.
    const double bound = std::max(fraction * std::fabs(recorded), floor);
    // Written as a negation so that a NaN from the host counts as a mismatch. The small addition
    // leaves room for rounding when the bound is 0, as for a rest altitude recorded as 0.
    if (!(std::fabs(host - recorded) <= bound + 1e-12))
      into->push_back({row, column, number(recorded), number(host) + " (bound " + number(bound) + ")"});
  }
  void flag(const std::string &row, const std::string &column, bool recorded, bool host) {
    if (recorded != host) out_.helicopter.push_back({row, column, yes_no(recorded), yes_no(host)});
  }

  const Tolerances &tol_;
  FlightComparison &out_;
};

}  // namespace

std::string Mismatch::text() const {
  return "row " + row + ", " + column + ": recorded " + recorded + ", host " + host;
}

FlightComparison compare_recorded_flight(const std::string &folder, const RecordedFlight &flight,
                                         const std::string &config_dir, const Tolerances &tol) {
  const std::vector<Row> rows = read_rows(folder + "/" + flight.rows);
  const StoreTrack recorded_stores = read_store_lines(folder + "/" + flight.events);
  // The times of all stores together: the host's stores are sampled only at these, so both tracks
  // have the same time resolution.
  std::set<double> store_times;
  for (const auto &[name, samples] : recorded_stores)
    for (const StoreSample &s : samples) store_times.insert(s.t);

  const sim::scenario::Scenario scn = sim::scenario::read_scenario(folder + "/" + flight.scenario);
  // Declared before the loop, so the folder outlives the loop that is given it as output
  // directory.
  TempDir out;
  sim::cli::FrameLoopSettings settings;
  settings.paths = sim::cli::default_paths();
  settings.paths.config_dir = config_dir;
  settings.out_dir = out.path();
  settings.frame_rate = kStepRate;
  settings.sample_interval = kSampleInterval;
  sim::cli::FrameLoop loop(scn, settings);
  loop.start();

  FlightComparison result;
  Comparer compare(tol, result);
  StoreTrack host_stores;
  size_t next = 0;
  // Rows are passed over only once the clock is beyond them. A row at 5.0 waits through the frame
  // at 4.9, is compared at 5.0 and dropped at 5.1; a row that falls between frames is dropped
  // without being counted.
  auto sample = [&] {
    const double t = loop.world().simt;
    while (next < rows.size() && std::stod(rows[next].at("t")) < t - kSameTime) ++next;
    if (next < rows.size() && std::fabs(std::stod(rows[next].at("t")) - t) <= kSameTime && t <= tol.last_time + kSameTime)
      compare.helicopter_row(rows[next], *loop.focus());
    // The first store time not earlier than this frame; if it lies beyond the tolerance, no store
    // line belongs to the frame.
    auto due = store_times.lower_bound(t - kSameTime);
    if (due == store_times.end() || *due > t + kSameTime) return;
    for (const auto &[name, samples] : recorded_stores) {
      if (const sim::Vessel *s = loop.world().find_vessel(name))
        host_stores[name].push_back({t, sim::altitude(*s), sim::touches_ground(*s), s->landed});
    }
  };
  // The state before the first step is a sample too, so a row at the starting time is compared.
  sample();
  while (loop.world().simt < tol.last_time + kSameTime && loop.step_frame() == sim::cli::Frame::kFlown) sample();

  // A store the host never had gets an empty track here, hence times of -1. The recorded track is
  // not cut at last_time, so the store results mean something only if the run lasts until the
  // stores have come to rest.
  for (const auto &[name, samples] : recorded_stores) compare.store(name, rest_of(samples), rest_of(host_stores[name]));
  return result;
}

}  // namespace test

