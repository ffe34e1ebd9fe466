#include "sim/cli/outputs.h"

#include <cstdio>

#include "sim/report/html_report.h"
#include "sim/report/output_file.h"
#include "sim/report/replay_html.h"

namespace sim {
namespace cli {
namespace {

std::string csv_field(const std::string &s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

report::VesselOutcome vessel_outcome(const World &w, const std::string &name, bool by_module) {
  report::VesselOutcome vo;
  vo.name = name;
  vo.from_scenario = !by_module;
  const Vessel *v = w.find_vessel(name);
  vo.exists_at_end = v != nullptr;
  if (v) {
    vo.class_name = v->cls ? v->cls->name : "";
    vo.landed = v->landed;
    vo.mass = v->mass();
  }
  return vo;
}

void write_tracks(const std::string &path, const std::vector<report::Track> &tracks) {
  report::OutputFile out(path);
  out << "t,vessel,lng_deg,lat_deg,alt\n";
  char buf[160];
  for (const auto &t : tracks) {
    const std::string name = csv_field(t.name);
    for (const auto &p : t.points) {
      std::snprintf(buf, sizeof buf, "%.6g,", p[0]);
      out << buf << name;
      std::snprintf(buf, sizeof buf, ",%.9g,%.9g,%.6g\n", p[1], p[2], p[3]);
      out << buf;
    }
  }
}

void write_summary(const std::string &path, const report::Summary &sum) {
  report::OutputFile out(path);
  out << sum.to_json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

std::string unwritable_outputs(const std::string &dir) {
  for (const std::string &name : kOutputs) {
    const std::string why = report::unwritable_reason(dir + "/" + name);
    if (!why.empty()) return dir + "/" + name + " " + why + ": refusing to write through it";
  }
  return "";
}

void complete_summary(report::Summary &sum, const FrameLoop &loop) {
  const World &w = loop.world();
  const Recorder &rec = loop.recorder();
  const FlightFigures &f = rec.figures();
  sum.sim_seconds = w.simt;
  sum.real_seconds = w.real_time;
  sum.frames = w.frame;
  sum.plan_fired = static_cast<int>(loop.plan().fired_count());
  sum.keys_consumed = rec.keys_consumed();
  sum.keys_ignored = rec.keys_ignored();
  sum.max_altitude = f.max_altitude;
  sum.max_airspeed = f.max_airspeed;
  sum.mass_start = f.mass_start;
  sum.propellant_start = f.propellant_start;
  sum.propellant_used = f.propellant_used;
  sum.propellant_added = f.propellant_added;
  if (const Vessel *focus = loop.focus()) {
    sum.mass_end = focus->mass();
    sum.propellant_end = total_propellant(*focus);
  }
  for (const auto &[name, by_module] : rec.created()) {
    if (by_module) ++sum.stores_released;
    sum.vessels.push_back(vessel_outcome(w, name, by_module));
  }
  sum.outputs = kOutputs;
}

void write_outputs(const std::string &dir, const report::Summary &sum, const Recorder &recorder) {
  write_tracks(dir + "/tracks.csv", recorder.tracks());
  write_summary(dir + "/summary.json", sum);
  report::write_html_report(dir + "/report.html", sum, recorder.telemetry(), recorder.tracks(), recorder.events());
  report::add_replay(dir + "/report.html", recorder.replay().to_json(), report::three_js_path());
}

}  // namespace cli
}  // namespace sim
