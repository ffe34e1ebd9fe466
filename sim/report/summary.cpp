/*
 * Turns the recorded outcome of each vessel into a verdict on the flight, a warning text, a JSON
 * object and a printed table. Everything is worked out from the Summary's fields at the time of
 * the call and nothing is cached, so the fields should be complete before anything is asked. The
 * focus vessel, found by name, decides the verdict and the warning, and both outputs reuse these.
 * Vertical speeds are positive upwards, so descents are negated wherever they are printed or
 * compared with the crash speed.
 */
#include "sim/report/summary.h"

#include <algorithm>
#include <cstdio>

namespace sim {
namespace report {
namespace {

// How many ships from the scenario the printed table lists one by one.
const size_t kTableShips = 8;

// Kept flat, so that to_json can merge the same keys into a vessel's entry and into the focus
// object.
nlohmann::ordered_json figures_json(const VesselFigures &f) {
  return {{"max_altitude_m", f.max_altitude},       {"max_airspeed_mps", f.max_airspeed},
          {"mass_start_kg", f.mass_start},          {"mass_end_kg", f.mass_end},
          {"propellant_start_kg", f.propellant_start}, {"propellant_end_kg", f.propellant_end},
          {"propellant_used_kg", f.propellant_used}, {"propellant_added_kg", f.propellant_added}};
}

// `fmt` must take exactly one double; text beyond 63 characters is cut.
std::string fixed(const char *fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// "8.70 s, 32.1 m/s down"
std::string impact_text(const Impact &i) { return fixed("%.2f s, ", i.t) + fixed("%.1f m/s down", -i.vspeed); }

// How many ground impacts the table names one by one.
const size_t kTableImpacts = 2;

// "2: Tavrin 8.70 s, 32.1 m/s down; Missile1 ..." or "none"
std::string impacts_line(const Summary &s) {
  // `total` counts every impact, `named` those in the vessels' lists, including the ones past the
  // limit that are not printed. With three impacts all listed, named ends at 3, two are spelled
  // out and the line closes with "; ...". Comparing total with named also catches impacts that
  // were counted but not listed.
  int total = 0;
  std::string listed;
  size_t named = 0;
  for (const auto &v : s.vessels) {
    total += v.impacts_total;
    for (const Impact &i : v.impacts)
      if (named++ < kTableImpacts) listed += (listed.empty() ? "" : "; ") + v.name + " " + impact_text(i);
  }
  if (total == 0) return "none";
  return std::to_string(total) + ": " + listed + (named > kTableImpacts || total > static_cast<int>(named) ? "; ..." : "");
}

// "Tavrin 2 times, first at 45.20 s at 80.3 m/s" or "none met"
std::string envelope_line(const Summary &s) {
  std::string out;
  size_t named = 0;
  for (const auto &v : s.vessels) {
    // The second test guards the front() below.
    if (v.envelope_limits_total == 0 || v.envelope_limits.empty()) continue;
    // Counts vessels here, not single events: the third vessel with a limit ends the line with ";
    // ...".
    if (named++ == kTableImpacts) return out + "; ...";
    if (!out.empty()) out += "; ";
    const EnvelopeLimit &e = v.envelope_limits.front();
    out += v.name + " " + std::to_string(v.envelope_limits_total) + (v.envelope_limits_total == 1 ? " time" : " times") +
           fixed(", first at %.2f s", e.t) + fixed(" at %.1f m/s", e.airspeed);
  }
  return out.empty() ? "none met" : out;
}

// Gathers the vessels' separate lists into one list per kind, each row carrying its vessel's name.
// The totals are summed from the counters, so they can exceed the lengths of the arrays.
nlohmann::ordered_json flight_json(const Summary &s) {
  nlohmann::ordered_json impacts = nlohmann::ordered_json::array(), limits = nlohmann::ordered_json::array();
  int impacts_total = 0, limits_total = 0;
  for (const auto &v : s.vessels) {
    impacts_total += v.impacts_total;
    limits_total += v.envelope_limits_total;
    for (const Impact &i : v.impacts)
      impacts.push_back({{"t_s", i.t}, {"vessel", v.name}, {"vspeed_mps", i.vspeed}, {"crash", -i.vspeed > kCrashSpeed}});
    for (const EnvelopeLimit &e : v.envelope_limits)
      limits.push_back({{"t_s", e.t}, {"vessel", v.name}, {"airspeed_mps", e.airspeed}, {"alt_m", e.altitude}});
  }
  // The rows arrive grouped by vessel. A stable sort puts them in time order and leaves events of
  // the same instant in vessel order, which keeps the output repeatable.
  const auto by_time = [](const auto &a, const auto &b) { return a["t_s"].template get<double>() < b["t_s"].template get<double>(); };
  std::stable_sort(impacts.begin(), impacts.end(), by_time);
  std::stable_sort(limits.begin(), limits.end(), by_time);
  const VesselOutcome *f = s.focus_outcome();
  return {{"focus_result", s.flight_result()},
          {"focus_crashed", f && f->crashed()},
          {"focus_hard_impact", f && f->impacts_total > 0},
          {"crash_speed_mps", kCrashSpeed},
          {"impacts_total", impacts_total},
          {"impacts", std::move(impacts)},
          {"envelope_limits_total", limits_total},
          {"envelope_limits", std::move(limits)},
          {"stores_released", s.stores_released},
          {"warnings", s.flight_warnings()}};
}

}  // namespace

// The hardest is the most negative vspeed: of -4 and -12 it picks -12. On a tie the earlier impact
// stays. The pointer leads into `impacts` and holds only until that vector changes.
const Impact *VesselOutcome::hardest_impact() const {
  const Impact *h = nullptr;
  for (const Impact &i : impacts)
    if (!h || i.vspeed < h->vspeed) h = &i;
  return h;
}

bool VesselOutcome::crashed() const {
  const Impact *h = hardest_impact();
  // Strictly faster: a descent of exactly 10.0 m/s is still a hard impact, 10.1 a crash.
  return h && -h->vspeed > kCrashSpeed;
}

// The order of the tests is the order of importance. A vessel that hit at 6 m/s and then came to
// rest reads "hard impact", not "landed", and one that crashed and was then removed reads
// "crashed", not "gone".
std::string Summary::flight_result() const {
  const VesselOutcome *f = focus_outcome();
  if (!f) return "";
  if (f->crashed()) return "crashed";
  if (f->impacts_total > 0) return "hard impact";
  if (!f->exists_at_end) return "gone";
  if (f->landed) return "landed";
  return f->contact_at_end ? "on the ground" : "flying";
}

// Gives one text at most, however many impacts there were. With impacts of 4.0 m/s at 5.00 s and
// 12.0 m/s at 6.00 s it starts with "crash: ", names the first, and adds "(2 impacts, the hardest
// at 6.00 s, 12.0 m/s down)".
std::vector<std::string> Summary::flight_warnings() const {
  std::vector<std::string> out;
  const VesselOutcome *f = focus_outcome();
  if (!f || f->impacts.empty()) return out;
  // The list isn't empty here, so hardest_impact() can't be null.
  const Impact &first = f->impacts.front(), &hardest = *f->hardest_impact();
  std::string w = (f->crashed() ? "crash: " : "hard impact: ") + f->name + " hit the ground at " + impact_text(first);
  if (f->impacts_total > 1)
    w += " (" + std::to_string(f->impacts_total) + " impacts, the hardest at " + impact_text(hardest) + ")";
  out.push_back(w);
  return out;
}

// The first vessel of that name wins. The pointer leads into `vessels`, so adding or removing
// vessels can invalidate it.
const VesselOutcome *Summary::focus_outcome() const {
  for (const auto &v : vessels)
    if (v.name == focus) return &v;
  return nullptr;
}

nlohmann::ordered_json Summary::to_json() const {
  nlohmann::ordered_json vs = nlohmann::ordered_json::array();
  for (const auto &v : vessels) {
    nlohmann::ordered_json j = {{"name", v.name},           {"class", v.class_name},
                                {"from_scenario", v.from_scenario}, {"created_at_s", v.created_at},
                                {"exists_at_end", v.exists_at_end}, {"landed", v.landed},
                                {"impacts", v.impacts_total}, {"crashed", v.crashed()},
                                {"envelope_limits", v.envelope_limits_total}};
    // Appends the figures after the keys above, at the same level.
    j.update(figures_json(v.figures));
    vs.push_back(std::move(j));
  }
  // If the focus vessel was never recorded, this object holds its name alone.
  nlohmann::ordered_json focus_figures = {{"vessel", focus}};
  if (const VesselOutcome *f = focus_outcome()) focus_figures.update(figures_json(f->figures));
  // wall_seconds, sim_seconds and real_seconds are the earlier names of the three times, kept
  // beside them for readers written against those
  return {{"program", "tavrin-sim"}, {"version", version}, {"scenario", scenario}, {"file", file},
          {"out_dir", out_dir}, {"outcome", outcome}, {"message", message}, {"flight", flight_json(*this)},
          {"run_wall_clock_s", wall_seconds}, {"simulated_s", sim_seconds}, {"flight_real_time_s", real_seconds},
          {"simulated_per_wall_second", realtime_factor()},
          {"wall_seconds", wall_seconds}, {"sim_seconds", sim_seconds}, {"real_seconds", real_seconds},
          {"realtime_factor", realtime_factor()},
          {"frames", frames}, {"peak_memory_mb", peak_memory_mb}, {"focus", std::move(focus_figures)}, {"stores_released", stores_released},
          {"plan_actions", plan_actions}, {"plan_fired", plan_fired}, {"keys_consumed", keys_consumed},
          {"keys_ignored", keys_ignored}, {"warnings", warnings}, {"vessels", std::move(vs)}, {"outputs", outputs}};
}

std::string Summary::table() const {
  std::string s;
  // Shared by both helpers. That works because num returns a copy, so a row's value is complete in
  // its own string before row overwrites the buffer.
  char buf[256];
  auto row = [&](const char *name, const std::string &value) {
    std::snprintf(buf, sizeof buf, "  %-22s %s\n", name, value.c_str());
    s += buf;
  };
  auto num = [&](const char *fmt, double v) {
    std::snprintf(buf, sizeof buf, fmt, v);
    return std::string(buf);
  };
  s += "tavrin-sim: " + scenario + " " + outcome + (message.empty() ? "" : ": " + message) + "\n";
  for (const std::string &w : flight_warnings()) s += "  WARNING: " + w + "\n";
  if (!focus.empty()) row("flight", flight_result() + " (" + focus + ")");
  row("wall-clock time", num("%.2f s", wall_seconds));
  row("simulated time", num("%.1f s", sim_seconds) + " (" + std::to_string(frames) + " frames)");
  row("real-time factor", num("%.1f x", realtime_factor()));
  // Without a recorded focus vessel these four rows are left out; the rest of the table still
  // prints.
  if (const VesselOutcome *f = focus_outcome()) {
    const VesselFigures &g = f->figures;
    const std::string who = " (" + f->name + ")";
    row("max altitude", num("%.1f m", g.max_altitude) + who);
    row("max airspeed", num("%.1f m/s", g.max_airspeed) + who);
    row("propellant used", num("%.1f kg", g.propellant_used) + num(" (refuelled %.1f kg)", g.propellant_added) + who);
    row("mass", num("%.0f kg", g.mass_start) + num(" -> %.0f kg", g.mass_end) + who);
  }
  row("stores released", std::to_string(stores_released));
  row("impacts", impacts_line(*this));
  row("envelope limits", envelope_line(*this));
  size_t created = 0, listed = 0;
  // Only the created vessels are counted and the others follow by subtraction: 5 vessels with 2
  // created give "3 from the scenario, 2 while flying".
  for (const auto &v : vessels) created += v.from_scenario ? 0 : 1;
  row("vessels created", std::to_string(vessels.size() - created) + " from the scenario, " +
                             std::to_string(created) + " while flying");
  for (const auto &v : vessels) {
    // `listed` goes up only when the first two tests let a vessel through, so neither created
    // vessels nor the focus vessel, which has its own rows above, use up one of the eight places.
    if (!v.from_scenario || v.name == focus || listed++ >= kTableShips) continue;
    row(("  " + v.name).c_str(), num("max altitude %.1f m", v.figures.max_altitude) +
                                     num(", max airspeed %.1f m/s", v.figures.max_airspeed));
  }
  row("flight plan", std::to_string(plan_fired) + " of " + std::to_string(plan_actions) + " actions");
  row("outputs", out_dir);
  return s;
}

}  // namespace report
}  // namespace sim
