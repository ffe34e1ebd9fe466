#include "sim/report/html_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "sim/report/chart_library.h"
#include "sim/report/number_text.h"
#include "sim/report/report_page.h"

namespace sim {
namespace report {
namespace {

const double kPlanetRadius = 6.37101e6;   // the host's one planet [m]
const double kRad = M_PI / 180.0;

// Six significant digits are more than a plot can show and keep the page small.
nlohmann::ordered_json compact(double v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[kNumberChars];
  const auto r = std::to_chars(buf, buf + kNumberChars, v, std::chars_format::general, 6);
  double back = 0;
  std::from_chars(buf, r.ptr, back);
  return back;
}

std::string fixed(double v, const char *fmt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

double number(const nlohmann::ordered_json &e, const char *k) {
  return e.contains(k) && e[k].is_number() ? e[k].get<double>() : NAN;
}

std::string text(const nlohmann::ordered_json &e, const char *k) {
  return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string();
}

// Column-major telemetry: one array per column, as the charts take it.
nlohmann::ordered_json telemetry_data(const Telemetry &t, const std::string &vessel) {
  const auto rows = t.kept().rows();
  nlohmann::ordered_json names = nlohmann::ordered_json::array(), units = nlohmann::ordered_json::array();
  for (const auto &c : t.columns()) {
    names.push_back(c.name);
    units.push_back(c.unit);
  }
  nlohmann::ordered_json cols = nlohmann::ordered_json::array();
  for (size_t c = 0; c < t.columns().size(); ++c) {
    nlohmann::ordered_json col = nlohmann::ordered_json::array();
    for (const auto &r : rows) col.push_back(c == 0 ? nlohmann::ordered_json(r[0]) : compact(r[c]));
    cols.push_back(std::move(col));
  }
  return {{"vessel", vessel}, {"rows_total", t.kept().rows_seen()}, {"columns", std::move(names)},
          {"units", std::move(units)}, {"data", std::move(cols)}};
}

// Ground tracks in metres east and north of the first vessel's first point, so both axes can
// share one scale.
nlohmann::ordered_json track_data(const std::vector<Track> &tracks) {
  double lng0 = 0, lat0 = 0;
  for (const Track &t : tracks)
    if (!t.points.empty()) {
      lng0 = t.points.front()[1];
      lat0 = t.points.front()[2];
      break;
    }
  const size_t per_vessel =
      std::max<size_t>(8, tracks.empty() ? kReportTrackPoints : kReportTrackPoints / tracks.size());
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Track &t : tracks) {
    nlohmann::ordered_json xs = nlohmann::ordered_json::array(), ys = nlohmann::ordered_json::array();
    const size_t n = t.points.size();
    const size_t every = n > per_vessel ? (n + per_vessel - 1) / per_vessel : 1;
    for (size_t i = 0; i < n; ++i) {
      if (i % every != 0 && i + 1 != n) continue;
      const auto &p = t.points[i];
      xs.push_back(compact(std::round((p[1] - lng0) * kRad * kPlanetRadius * std::cos(lat0 * kRad) * 10) / 10));
      ys.push_back(compact(std::round((p[2] - lat0) * kRad * kPlanetRadius * 10) / 10));
    }
    out.push_back({{"name", t.name}, {"x", std::move(xs)}, {"y", std::move(ys)}});
  }
  return {{"origin_deg", {compact(lng0), compact(lat0)}}, {"vessels", std::move(out)}};
}

}  // namespace

std::string event_label(const nlohmann::ordered_json &e) {
  const std::string type = text(e, "type");
  if (type == "plan") return "plan line " + std::to_string(e.value("line", 0)) + ": " + text(e, "action");
  if (type == "key")
    return "key " + text(e, "key") + (e.value("down", false) ? " press" : " release") +
           (e.value("consumed", 0) ? " (consumed)" : " (not consumed)");
  if (type == "sound") return "sound slot " + std::to_string(e.value("slot", 0)) + " " + text(e, "what");
  if (type == "vessel_created")
    return std::string(e.value("by_module", false) ? "released: " : "created: ") + text(e, "vessel") + " (" +
           text(e, "class") + ")";
  if (type == "mesh_list") return std::to_string(e.value("count", 0)) + " meshes";
  if (type == "time_accel") return "time acceleration " + fixed(number(e, "from"), "%g") + " -> " + fixed(number(e, "to"), "%g");
  if (type == "touchdown" || type == "impact") return type + " at " + fixed(number(e, "vspeed_mps"), "%.2f") + " m/s";
  if (type == "lift_off") return "lift-off";
  if (type == "landed") return "landed";
  if (type == "engine_start") return "engine start";
  if (type == "engine_stop") return "engine stop";
  if (type == "envelope_limit_entered" || type == "envelope_limit_left")
    return std::string(type == "envelope_limit_entered" ? "envelope limit entered" : "envelope limit left") + " at " +
           fixed(number(e, "airspeed_mps"), "%.1f") + " m/s, " + fixed(number(e, "alt_m"), "%.0f") + " m";
  return type;
}

nlohmann::ordered_json report_data(const ReportInput &in) {
  nlohmann::ordered_json ev = nlohmann::ordered_json::array();
  for (const auto &e : in.events)
    ev.push_back({{"t", e.value("t_s", 0.0)}, {"frame", e.value("frame", 0L)}, {"type", text(e, "type")},
                  {"vessel", text(e, "vessel")}, {"label", event_label(e)}});
  nlohmann::ordered_json d = {{"library", kChartLibraryName}, {"summary", in.summary.to_json()}};
  d["telemetry"] = in.telemetry ? telemetry_data(*in.telemetry, in.summary.focus) : nlohmann::ordered_json();
  d["tracks"] = track_data(in.tracks);
  d["events"] = std::move(ev);
  d["events_total"] = in.events_total;
  return d;
}

bool write_html_report(const std::string &path, const ReportInput &in) {
  std::string json = report_data(in).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // inside a script element "</" would end it early
  for (size_t p = json.find("</"); p != std::string::npos; p = json.find("</", p + 3)) json.replace(p, 2, "<\\/");
  std::string sections;
  for (const auto &s : in.sections) sections += s + "\n";
  std::string page = kReportPage;
  // each marker once, in page order; what replaces one is never searched again
  const std::pair<const char *, std::string> parts[] = {{"@LIBRARY_STYLES@", kChartLibraryStyles},
                                                        {"@SECTIONS@", sections},
                                                        {"@DATA@", json},
                                                        {"@LIBRARY_SCRIPT@", kChartLibraryScript}};
  std::string out;
  out.reserve(page.size() + json.size() + sections.size() + 64 * 1024);
  size_t from = 0;
  for (const auto &[marker, value] : parts) {
    const size_t at = page.find(marker, from);
    if (at == std::string::npos) continue;
    out.append(page, from, at - from);
    out += value;
    from = at + std::char_traits<char>::length(marker);
  }
  out.append(page, from, std::string::npos);
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace report
}  // namespace sim
