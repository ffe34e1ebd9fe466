#include "sim/report/summary.h"

#include <cstdio>

namespace sim {
namespace report {
namespace {

// How many ships from the scenario the printed table lists one by one.
const size_t kTableShips = 8;

nlohmann::ordered_json figures_json(const VesselFigures &f) {
  return {{"max_altitude_m", f.max_altitude},       {"max_airspeed_mps", f.max_airspeed},
          {"mass_start_kg", f.mass_start},          {"mass_end_kg", f.mass_end},
          {"propellant_start_kg", f.propellant_start}, {"propellant_end_kg", f.propellant_end},
          {"propellant_used_kg", f.propellant_used}, {"propellant_added_kg", f.propellant_added}};
}

}  // namespace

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
                                {"exists_at_end", v.exists_at_end}, {"landed", v.landed}};
    j.update(figures_json(v.figures));
    vs.push_back(std::move(j));
  }
  nlohmann::ordered_json focus_figures = {{"vessel", focus}};
  if (const VesselOutcome *f = focus_outcome()) focus_figures.update(figures_json(f->figures));
  return {{"program", "tavrin-sim"}, {"version", version}, {"scenario", scenario}, {"file", file},
          {"out_dir", out_dir}, {"outcome", outcome}, {"message", message}, {"wall_seconds", wall_seconds},
          {"sim_seconds", sim_seconds}, {"real_seconds", real_seconds}, {"realtime_factor", realtime_factor()},
          {"frames", frames}, {"peak_memory_mb", peak_memory_mb}, {"focus", std::move(focus_figures)}, {"stores_released", stores_released},
          {"plan_actions", plan_actions}, {"plan_fired", plan_fired}, {"keys_consumed", keys_consumed},
          {"keys_ignored", keys_ignored}, {"warnings", warnings}, {"vessels", std::move(vs)}, {"outputs", outputs}};
}

std::string Summary::table() const {
  std::string s;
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
  row("duration", num("%.2f s", wall_seconds));
  row("simulated time", num("%.1f s", sim_seconds) + " (" + std::to_string(frames) + " frames)");
  row("real-time factor", num("%.1f x", realtime_factor()));
  if (const VesselOutcome *f = focus_outcome()) {
    const VesselFigures &g = f->figures;
    const std::string who = " (" + f->name + ")";
    row("max altitude", num("%.1f m", g.max_altitude) + who);
    row("max airspeed", num("%.1f m/s", g.max_airspeed) + who);
    row("propellant used", num("%.1f kg", g.propellant_used) + num(" (refuelled %.1f kg)", g.propellant_added) + who);
    row("mass", num("%.0f kg", g.mass_start) + num(" -> %.0f kg", g.mass_end) + who);
  }
  row("stores released", std::to_string(stores_released));
  size_t created = 0, listed = 0;
  for (const auto &v : vessels) created += v.from_scenario ? 0 : 1;
  row("vessels created", std::to_string(vessels.size() - created) + " from the scenario, " +
                             std::to_string(created) + " while flying");
  for (const auto &v : vessels) {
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
