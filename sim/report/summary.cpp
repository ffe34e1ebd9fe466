#include "sim/report/summary.h"

#include <cstdio>

namespace sim {
namespace report {

nlohmann::json Summary::to_json() const {
  nlohmann::json vs = nlohmann::json::array();
  for (const auto &v : vessels)
    vs.push_back({{"name", v.name}, {"class", v.class_name}, {"from_scenario", v.from_scenario},
                  {"exists_at_end", v.exists_at_end}, {"landed", v.landed}, {"mass", v.mass}});
  return {{"scenario", scenario}, {"file", file}, {"out_dir", out_dir}, {"outcome", outcome}, {"message", message},
          {"wall_seconds", wall_seconds}, {"sim_seconds", sim_seconds}, {"real_seconds", real_seconds},
          {"realtime_factor", realtime_factor()}, {"frames", frames}, {"max_altitude", max_altitude},
          {"max_airspeed", max_airspeed}, {"propellant_start", propellant_start}, {"propellant_end", propellant_end},
          {"propellant_used", propellant_used}, {"propellant_added", propellant_added}, {"mass_start", mass_start},
          {"mass_end", mass_end}, {"stores_released", stores_released}, {"plan_actions", plan_actions},
          {"plan_fired", plan_fired}, {"keys_consumed", keys_consumed}, {"keys_ignored", keys_ignored},
          {"warnings", warnings}, {"vessels", vs}, {"outputs", outputs}};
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
  row("max altitude", num("%.1f m", max_altitude));
  row("max airspeed", num("%.1f m/s", max_airspeed));
  row("propellant used", num("%.1f kg", propellant_used) + num(" (refuelled %.1f kg)", propellant_added));
  row("mass", num("%.0f kg", mass_start) + num(" -> %.0f kg", mass_end));
  row("stores released", std::to_string(stores_released));
  int created = 0;
  for (const auto &v : vessels) created += v.from_scenario ? 0 : 1;
  row("vessels created", std::to_string(vessels.size() - created) + " from the scenario, " +
                             std::to_string(created) + " while flying");
  row("flight plan", std::to_string(plan_fired) + " of " + std::to_string(plan_actions) + " actions");
  row("outputs", out_dir);
  return s;
}

}  // namespace report
}  // namespace sim
