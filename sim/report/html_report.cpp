#include "sim/report/html_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sim/report/chart_library.h"
#include "sim/report/number_text.h"
#include "sim/report/output_file.h"
#include "sim/report/report_page.h"

namespace sim {
namespace report {
namespace {

const double kPlanetRadius = 6.37101e6;   // the host's one planet [m]
const double kRad = M_PI / 180.0;

// Six significant digits are more than a plot can show and keep the page small.
char *put_compact(char *p, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  return put_six_digits(p, v);
}

void put_compact(std::string &out, double v) {
  char buf[kNumberChars];
  out.append(buf, put_compact(buf, v));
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

std::string json_text(const nlohmann::ordered_json &j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Column-major telemetry, one array per column as the charts take it, written straight from
// the decimated rows.
void put_telemetry(std::string &out, const Telemetry &t, const std::string &vessel) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array(), units = nlohmann::ordered_json::array();
  for (const auto &c : t.columns()) {
    names.push_back(c.name);
    units.push_back(c.unit);
  }
  out += "{\"vessel\":" + json_text(vessel) + ",\"rows_total\":" + std::to_string(t.kept().rows_seen()) +
         ",\"columns\":" + json_text(names) + ",\"units\":" + json_text(units) + ",\"data\":[";
  const auto refs = t.kept().row_refs();
  for (size_t c = 0; c < t.columns().size(); ++c) {
    out += c ? ",[" : "[";
    // most columns hold still for long stretches: a value equal to the one before (bit for bit)
    // repeats that one's text
    uint64_t last_bits = 0;
    char text[kNumberChars + 1] = {','};   // the comma before every value but the first
    size_t length = 1;
    // written in place, each value's text moved in fixed blocks: room for the longest
    const size_t at = out.size();
    out.resize(at + refs.size() * sizeof text);
    char *const begin = out.data() + at;
    char *p = begin;
    for (size_t i = 0; i < refs.size(); ++i) {
      const double v = t.kept().value(refs[i], c);
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      if (i == 0 || bits != last_bits) {
        last_bits = bits;
        // time in full: the axis the others line up on
        length = static_cast<size_t>((c == 0 ? put_number(text + 1, v) : put_compact(text + 1, v)) - text);
      }
      std::memcpy(p, text, sizeof text);
      p += length;
    }
    if (p > begin) std::memmove(begin, begin + 1, static_cast<size_t>(p - begin - 1));   // the first value's comma
    out.resize(at + static_cast<size_t>(p > begin ? p - begin - 1 : 0));
    out += ']';
  }
  out += "]}";
}

// Ground tracks in metres east and north of the first vessel's first point, so both axes can
// share one scale; the points shared out among the vessels.
void put_tracks(std::string &out, const std::vector<Track> &tracks) {
  double lng0 = 0, lat0 = 0;
  for (const Track &t : tracks)
    if (!t.points.empty()) {
      lng0 = t.points.front()[1];
      lat0 = t.points.front()[2];
      break;
    }
  const size_t per_vessel =
      std::max<size_t>(8, tracks.empty() ? kReportTrackPoints : kReportTrackPoints / tracks.size());
  const double east = kRad * kPlanetRadius * std::cos(lat0 * kRad), north = kRad * kPlanetRadius;
  out += "{\"origin_deg\":[";
  put_compact(out, lng0);
  out += ',';
  put_compact(out, lat0);
  out += "],\"vessels\":[";
  for (size_t k = 0; k < tracks.size(); ++k) {
    const Track &t = tracks[k];
    const size_t n = t.points.size();
    const size_t every = n > per_vessel ? (n + per_vessel - 1) / per_vessel : 1;
    std::string xs, ys;
    for (size_t i = 0; i < n; ++i) {
      if (i % every != 0 && i + 1 != n) continue;
      const auto &p = t.points[i];
      if (!xs.empty()) xs += ',', ys += ',';
      put_compact(xs, std::round((p[1] - lng0) * east * 10) / 10);   // to the decimetre
      put_compact(ys, std::round((p[2] - lat0) * north * 10) / 10);
    }
    out += (k ? ",{\"name\":" : "{\"name\":") + json_text(t.name) + ",\"x\":[" + xs + "],\"y\":[" + ys + "]}";
  }
  out += "]}";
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

std::string event_short_label(const nlohmann::ordered_json &e) {
  const std::string type = text(e, "type");
  if (type == "plan") return text(e, "action").substr(0, 24);
  if (type == "vessel_created") return e.value("by_module", false) ? "release" : "created";
  if (type == "impact") return "impact " + fixed(-number(e, "vspeed_mps"), "%.0f") + " m/s";
  if (type == "touchdown") return "touchdown";
  if (type == "envelope_limit_entered") return "envelope limit";
  if (type == "envelope_limit_left") return "envelope left";
  if (type == "time_accel") return "x" + fixed(number(e, "to"), "%g");
  if (type == "key") return "key " + text(e, "key");
  return event_label(e);
}

std::string event_kind(const std::string &type) {
  if (type == "plan" || type == "time_accel") return "plan";
  if (type == "vessel_created") return "stores";
  if (type == "key") return "keys";
  if (type == "sound") return "sound";
  if (type == "mesh_list") return "meshes";
  return "flight";
}

namespace {

nlohmann::ordered_json page_event(const nlohmann::ordered_json &e) {
  const std::string type = text(e, "type");
  return {{"t", e.value("t_s", 0.0)}, {"frame", e.value("frame", 0L)}, {"type", type}, {"kind", event_kind(type)},
          {"vessel", text(e, "vessel")}, {"label", event_label(e)}, {"short", event_short_label(e)}, {"count", 1}};
}

// A vessel's mesh set rebuilt one mesh at a time is one row: the first change's time, the
// count, and the sizes it went through.
bool fold_mesh_change(nlohmann::ordered_json &last, const nlohmann::ordered_json &e) {
  if (text(e, "type") != "mesh_list" || last.is_null() || last["type"] != "mesh_list" ||
      last["vessel"] != text(e, "vessel"))
    return false;
  const int count = last["count"].get<int>() + 1;
  last["count"] = count;
  last["to"] = e.value("count", 0);
  last["label"] = "mesh set changed " + std::to_string(count) + " times: " + std::to_string(last["from"].get<int>()) +
                  " -> " + std::to_string(last["to"].get<int>()) + " meshes";
  return true;
}

}  // namespace

std::string report_json(const ReportInput &in) {
  nlohmann::ordered_json ev = nlohmann::ordered_json::array();
  for (const auto &e : in.events) {
    if (!ev.empty() && fold_mesh_change(ev.back(), e)) continue;
    ev.push_back(page_event(e));
    if (text(e, "type") == "mesh_list") ev.back()["from"] = ev.back()["to"] = e.value("count", 0);
  }
  std::string out = "{\"library\":" + json_text(kChartLibraryName) + ",\"summary\":" + json_text(in.summary.to_json()) +
                    ",\"telemetry\":";
  if (in.telemetry) put_telemetry(out, *in.telemetry, in.summary.focus);
  else out += "null";
  out += ",\"tracks\":";
  put_tracks(out, in.tracks);
  out += ",\"events\":" + json_text(ev) + ",\"events_total\":" + std::to_string(in.events_total) + "}";
  return out;
}

bool write_html_report(const std::string &path, const ReportInput &in, std::string *why) {
  std::string json = report_json(in);
  // inside a script element "</" would end it early
  for (size_t p = json.find("</"); p != std::string::npos; p = json.find("</", p + 3)) json.replace(p, 2, "<\\/");
  std::string sections;
  for (const auto &s : in.sections) sections += s + "\n";
  // each marker once, in page order; the parts go to the file one after the other
  const std::string page = kReportPage;
  const std::pair<const char *, const std::string *> parts[] = {{"@LIBRARY_STYLES@", nullptr},
                                                                {"@SECTIONS@", &sections},
                                                                {"@DATA@", &json},
                                                                {"@LIBRARY_SCRIPT@", nullptr}};
  OutputFile out(path);
  if (!out.is_open()) {
    if (why) *why = out.error();
    return false;
  }
  auto put = [&](const char *data, size_t n) { out.write(data, static_cast<std::streamsize>(n)); };
  size_t from = 0;
  for (const auto &[marker, value] : parts) {
    const size_t at = page.find(marker, from);
    if (at == std::string::npos) continue;
    put(page.data() + from, at - from);
    if (value) put(value->data(), value->size());
    else {
      const char *lib = std::string_view(marker) == "@LIBRARY_STYLES@" ? kChartLibraryStyles : kChartLibraryScript;
      put(lib, std::strlen(lib));
    }
    from = at + std::strlen(marker);
  }
  const size_t body_end = in.body_end ? page.find("</body>", from) : std::string::npos;
  if (body_end != std::string::npos) {
    // the plots' data is written: let it go before the block at the end builds its own
    std::string().swap(json);
    std::string().swap(sections);
    put(page.data() + from, body_end - from);
    in.body_end(out);
    from = body_end;
  }
  put(page.data() + from, page.size() - from);
  if (out.commit()) return true;
  if (why) *why = out.error();
  return false;
}

}  // namespace report
}  // namespace sim
