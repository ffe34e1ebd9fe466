#include "sim/campaign/run_figures.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace sim {
namespace campaign {
namespace {

using nlohmann::json;

const double kPlanetRadius = 6.37101e6;   // mean radius the impact ranges are measured over [m]
const double kRad = M_PI / 180.0;
// Figures that change from machine to machine, left out so that two campaigns compare, and the
// older names summary.json still writes beside the new ones (the same figures twice).
const std::set<std::string> kMachineFigures = {"run_wall_clock_s", "simulated_per_wall_second", "peak_memory_mb",
                                               "wall_seconds",     "realtime_factor",           "sim_seconds",
                                               "real_seconds"};

double number_of(const json &j) { return j.is_boolean() ? (j.get<bool>() ? 1.0 : 0.0) : j.get<double>(); }

bool is_figure(const json &j) { return (j.is_number() && std::isfinite(j.get<double>())) || j.is_boolean(); }

// Numbers and flags of a vessel's object; an inner object's keys are prefixed by its own, except
// the figures block whose keys are the figures' names.
void flatten(const json &j, const std::string &prefix, const std::string &vessel, std::vector<Figure> &out) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (is_figure(*it)) {
      out.push_back({vessel, prefix + it.key(), number_of(*it)});
    } else if (it->is_object()) {
      flatten(*it, it.key() == "figures" ? prefix : prefix + it.key() + ".", vessel, out);
    }
  }
}

double text_number(const json &e, const char *key, double fallback) {
  const auto it = e.find(key);
  return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}

// Great-circle distance between two points given in degrees [m].
double ground_range(double lng1, double lat1, double lng2, double lat2) {
  const double dlat = (lat2 - lat1) * kRad, dlng = (lng2 - lng1) * kRad;
  const double h = std::pow(std::sin(dlat / 2), 2) + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::pow(std::sin(dlng / 2), 2);
  return 2 * kPlanetRadius * std::asin(std::sqrt(std::fmin(1.0, h)));
}

const double kClimbWindow = 10.0;   // climb rates are averaged over this much flight [s simulated]

// Each vessel's best climb over kClimbWindow, from its ground track (t_s, vessel, ..., alt_m).
void climb_figures(const std::string &folder, std::vector<Figure> &out) {
  std::ifstream in(folder + "/tracks.csv");
  std::string line;
  if (!std::getline(in, line)) return;
  std::map<std::string, std::vector<std::pair<double, double>>> tracks;
  std::vector<std::pair<double, double>> *track = nullptr;   // the last row's vessel's: rows come in runs
  std::string vessel;
  // a campaign's coordinator reads every run's track: from_chars parses as strtod does, faster
  const auto number = [](const char *from, const char *to) {
    double x = NAN;
    std::from_chars(from, to, x);
    return x;
  };
  while (std::getline(in, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1), last = line.rfind(',');
    if (a == std::string::npos || b == std::string::npos || last <= b) continue;
    const char *text = line.data();
    const double t = number(text, text + a), alt = number(text + last + 1, text + line.size());
    if (!std::isfinite(t) || !std::isfinite(alt)) continue;
    if (!track || line.compare(a + 1, b - a - 1, vessel) != 0) {
      vessel.assign(line, a + 1, b - a - 1);
      track = &tracks[vessel];
    }
    track->emplace_back(t, alt);
  }
  for (const auto &[vessel, points] : tracks) {
    double best = -INFINITY;
    for (size_t i = 0, j = 0; i < points.size(); ++i) {
      while (j < points.size() && points[j].first - points[i].first < kClimbWindow) ++j;
      if (j == points.size()) break;
      best = std::fmax(best, (points[j].second - points[i].second) / (points[j].first - points[i].first));
    }
    if (std::isfinite(best)) out.push_back({vessel, "max_climb_mps", best});
  }
}

struct VesselEvents {
  int impacts = 0, touchdowns = 0;
  const json *created = nullptr, *first_contact = nullptr, *rest = nullptr;
};

void event_figures(const std::string &folder, std::vector<Figure> &out) {
  std::ifstream in(folder + "/events.jsonl");
  std::vector<json> events;
  std::string line;
  while (std::getline(in, line)) {
    // most lines are of other kinds: a line without one of these names cannot be of their type
    if (line.find("\"vessel_created\"") == std::string::npos && line.find("\"impact\"") == std::string::npos &&
        line.find("\"touchdown\"") == std::string::npos && line.find("\"landed\"") == std::string::npos)
      continue;
    json e = json::parse(line, nullptr, false);
    if (!e.is_object()) continue;   // a line cut short by a run that was stopped
    const std::string type = e.value("type", "");
    if (type == "vessel_created" || type == "impact" || type == "touchdown" || type == "landed") events.push_back(std::move(e));
  }
  std::map<std::string, VesselEvents> by_vessel;
  for (const json &e : events) {
    VesselEvents &v = by_vessel[e.value("vessel", "")];
    const std::string type = e.value("type", "");
    if (type == "vessel_created" && e.value("by_module", false)) v.created = &e;
    if (type == "impact") ++v.impacts;
    if (type == "touchdown") ++v.touchdowns;
    if ((type == "impact" || type == "touchdown") && !v.first_contact) v.first_contact = &e;
    if (type == "landed") v.rest = &e;
  }
  const double nan = std::nan("");
  for (const auto &[name, v] : by_vessel) {
    out.push_back({name, "impacts", static_cast<double>(v.impacts)});
    out.push_back({name, "touchdowns", static_cast<double>(v.touchdowns)});
    if (v.created) {
      const json &c = *v.created;
      out.push_back({name, "release_t_s", text_number(c, "t_s", nan)});
      out.push_back({name, "release_alt_m", text_number(c, "alt_m", nan)});
    }
    if (v.first_contact) {
      const json &f = *v.first_contact;
      out.push_back({name, "first_contact_t_s", text_number(f, "t_s", nan)});
      out.push_back({name, "first_contact_vspeed_mps", text_number(f, "vspeed_mps", nan)});
      out.push_back({name, "first_contact_lng_deg", text_number(f, "lng_deg", nan)});
      out.push_back({name, "first_contact_lat_deg", text_number(f, "lat_deg", nan)});
      if (v.created && f.contains("lng_deg") && v.created->contains("lng_deg"))
        out.push_back({name, "range_m", ground_range(text_number(*v.created, "lng_deg", 0), text_number(*v.created, "lat_deg", 0),
                                                     text_number(f, "lng_deg", 0), text_number(f, "lat_deg", 0))});
    }
    if (v.rest) {
      out.push_back({name, "rest_lng_deg", text_number(*v.rest, "lng_deg", nan)});
      out.push_back({name, "rest_lat_deg", text_number(*v.rest, "lat_deg", nan)});
      out.push_back({name, "rest_t_s", text_number(*v.rest, "t_s", nan)});
    }
  }
  std::vector<Figure> kept;
  for (Figure &f : out)
    if (std::isfinite(f.value)) kept.push_back(std::move(f));
  out = std::move(kept);
}

}  // namespace

RunFigures read_run_figures(const std::string &folder) {
  RunFigures r;
  std::ifstream in(folder + "/summary.json");
  const json s = in ? json::parse(in, nullptr, false) : json();
  if (s.is_object()) {
    r.have_summary = true;
    r.outcome = s.value("outcome", "");
    if (s.contains("message") && s["message"].is_string()) r.message = s["message"].get<std::string>();
    for (auto it = s.begin(); it != s.end(); ++it)
      if (is_figure(*it) && !kMachineFigures.count(it.key())) r.figures.push_back({"", it.key(), number_of(*it)});
    if (s.contains("vessels") && s["vessels"].is_array())
      for (const json &v : s["vessels"])
        if (v.is_object() && v.contains("name") && v["name"].is_string()) flatten(v, "", v["name"].get<std::string>(), r.figures);
  }
  event_figures(folder, r.figures);
  climb_figures(folder, r.figures);
  return r;
}

}  // namespace campaign
}  // namespace sim
