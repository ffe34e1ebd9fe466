#include "sim/report/html_report.h"

#include <cmath>

#include "sim/report/output_file.h"
#include "sim/report/report_page.h"

namespace sim {
namespace report {
namespace {

// A one-line description of an event for the page's tooltips.
std::string label(const nlohmann::json &e) {
  const std::string type = e.value("type", "");
  auto str = [&](const char *k) { return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string(); };
  if (type == "plan") return "plan line " + std::to_string(e.value("line", 0)) + ": " + str("action");
  if (type == "key") return "key " + str("key") + (e.value("down", false) ? " press" : " release") +
                            (e.value("consumed", 0) ? " (consumed)" : " (not consumed)");
  if (type == "sound") return "sound slot " + std::to_string(e.value("slot", 0)) + " " + str("what");
  if (type == "vessel_created") return "vessel " + str("name") + " (" + str("class") + ") created";
  if (type == "mesh_list") return str("vessel") + ": " + std::to_string(e.value("count", 0)) + " meshes";
  if (type == "time_accel") return "time acceleration " + e.value("from", nlohmann::json()).dump() + " -> " +
                                   e.value("to", nlohmann::json()).dump();
  return type;
}

nlohmann::json number(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

}  // namespace

nlohmann::json report_data(const Summary &summary, const Telemetry &telemetry, const std::vector<Track> &tracks,
                           const std::vector<nlohmann::json> &events) {
  nlohmann::json rows = nlohmann::json::array();
  const auto &all = telemetry.rows();
  const size_t every = all.size() > kMaxReportRows ? (all.size() + kMaxReportRows - 1) / kMaxReportRows : 1;
  for (size_t i = 0; i < all.size(); ++i) {
    if (i % every != 0 && i + 1 != all.size()) continue;
    nlohmann::json r = nlohmann::json::array();
    for (double v : all[i]) r.push_back(number(v));
    rows.push_back(std::move(r));
  }
  nlohmann::json tr = nlohmann::json::array();
  for (const Track &t : tracks) {
    nlohmann::json pts = nlohmann::json::array();
    for (const auto &p : t.points) pts.push_back({number(p[0]), number(p[1]), number(p[2]), number(p[3])});
    tr.push_back({{"name", t.name}, {"points", std::move(pts)}});
  }
  nlohmann::json ev = nlohmann::json::array();
  for (const auto &e : events) {
    nlohmann::json x = {{"t", e.value("t", 0.0)}, {"type", e.value("type", "")}, {"label", label(e)}};
    ev.push_back(std::move(x));
  }
  return {{"summary", summary.to_json()}, {"columns", telemetry.columns()}, {"rows", std::move(rows)},
          {"tracks", std::move(tr)}, {"events", std::move(ev)}};
}

bool write_html_report(const std::string &path, const Summary &summary, const Telemetry &telemetry,
                       const std::vector<Track> &tracks, const std::vector<nlohmann::json> &events) {
  std::string json = report_data(summary, telemetry, tracks, events)
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // inside a script element "</" would end it early
  for (size_t p = json.find("</"); p != std::string::npos; p = json.find("</", p + 3)) json.replace(p, 2, "<\\/");
  std::string page = kReportPage;
  const size_t at = page.find("@DATA@");
  page.replace(at, 6, json);
  OutputFile out(path);
  out << page;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace report
}  // namespace sim
