/*
 * Builds the pilot's text screen in two stages. take_snapshot copies the flown vessel's state out
 * of the world into a Snapshot, and panel_lines lays that out as fixed rows without touching the
 * world again. Between the two the caller adds what the world does not hold, such as the pause
 * state, the status and the event lines that event_line words. Alerts and events share the rows
 * between the columns and the key help, and alerts are placed first.
 */
#include "sim/cli/fly/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "sim/cli/fly/key_map.h"
#include "sim/scenario/flight_plan.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"

namespace sim {
namespace fly {
namespace {

const double kDeg = 180.0 / M_PI;
const int kAtSpeedAnimation = 5;   // the module's sixth animation: the rotor-at-speed light
const int kBarWidth = 20;
const int kLeftWidth = 38;          // the flight column; the rotor column follows
const size_t kPropellantRows = 3;
const int kNavmodes[3] = {NAVMODE_KILLROT, NAVMODE_HLEVEL, NAVMODE_HOLDALT};
const char *const kNavmodeNames[3] = {"KILLROT", "HLEVEL", "HOLDALT"};

// The attribute lets GCC and Clang check the arguments against the format. Text beyond 255
// characters is cut off.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
  char buf[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// A title too long for the width is left whole here. "Flight" at width 36 takes 10 characters with
// its lead-in and gets 26 dashes.
std::string rule(const std::string &title, size_t width) {
  std::string s = "-- " + title + " ";
  if (s.size() < width) s += std::string(width - s.size(), '-');
  return s;
}

// The result is exactly width characters. Cutting first matters: the subtraction is unsigned and
// would wrap for a longer string.
std::string pad(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  return s + std::string(width - s.size(), ' ');
}

// Clamping keeps both repeat counts within 0 to kBarWidth, as a negative one would become a huge
// length. A fraction of 0.5 gives ten '#' and ten dots.
std::string bar(double fraction) {
  const int n = static_cast<int>(std::lround(std::max(0.0, std::min(1.0, fraction)) * kBarWidth));
  return "[" + std::string(n, '#') + std::string(kBarWidth - n, '.') + "]";
}

// The light and the engine together choose the text: a light still on with the engine off means
// the rotor is running down. A percentage appears only while the spool is known and the light is
// out, so 0.42 with 3 s to go reads "42%, ready in 3.0 s".
std::string rotor_text(const Snapshot &s) {
  const bool lit = s.at_speed_indicator >= 1.0;
  if (s.engine_on && !lit && s.spool >= 0)
    return format("%.0f%%", 100 * s.spool) + (s.spool_seconds >= 0 ? format(", ready in %.1f s", s.spool_seconds) : "");
  if (s.engine_on) return lit ? "AT SPEED" : "spooling up";
  return lit ? "running down" : "stopped";
}

std::string ground_text(const Snapshot &s) {
  if (s.landed) return "LANDED";
  return s.contact ? "ground contact" : "airborne";
}

// Only the sign survives, so 0.3 reads "+1"; the blank before the zero keeps the texts two
// characters wide.
std::string signed_input(double x) { return x == 0 ? std::string(" 0") : x > 0 ? "+1" : "-1"; }

std::vector<std::string> flight_column(const Snapshot &s) {
  return {
      format("altitude    %9.1f m", s.altitude),
      format("vert. speed %+9.1f m/s", s.vspeed),
      format("airspeed    %9.1f m/s", s.airspeed),
      format("heading     %9.0f deg", s.heading),
      format("pitch       %+9.1f deg", s.pitch),
      format("bank        %+9.1f deg", s.bank),
      "ground      " + ground_text(s),
      format("inputs   pitch %s yaw %s bank %s", signed_input(s.input[0]).c_str(), signed_input(s.input[1]).c_str(),
             signed_input(s.input[2]).c_str()),
  };
}

std::vector<std::string> rotor_column(const Snapshot &s) {
  std::vector<std::string> c = {
      std::string("engine  ") + (s.engine_on ? "ON " : "off") + "   rotor " + rotor_text(s),
      format("hover   %5.3f ", s.hover_level) + bar(s.hover_level),
      format("limit   %5.0f kN", s.thrust_limit / 1000.0),
  };
  for (size_t i = 0; i < s.propellant.size() && i < kPropellantRows; ++i) {
    const auto &[mass, max] = s.propellant[i];
    c.push_back(format("fuel %zu  %7.0f kg %4.0f%%", i, mass, max > 0 ? 100.0 * mass / max : 0.0));
  }
  // The count goes on the last fuel row instead of a new one, so the column never exceeds eight
  // rows. With five resources the third row ends in "+2 more".
  if (s.propellant.size() > kPropellantRows) c.back() += format(" +%zu more", s.propellant.size() - kPropellantRows);
  c.push_back(format("stores  %d carried, %d released", s.stores_carried, s.stores_released));
  std::string nav = "nav    ";
  for (int i = 0; i < 3; ++i) nav += s.navmode[i] ? std::string(" [") + kNavmodeNames[i] + "]" : std::string("");
  // Seven is the length of the bare label, meaning no mode was appended; a changed label needs
  // this number changed too.
  if (nav.size() == 7) nav += " none";
  c.push_back(nav);
  return c;
}

}  // namespace

// The pause state, events, released stores and status keep their defaults here, and Screen::draw
// sets them afterwards.
Snapshot take_snapshot(const World &w, const Vessel &v, const std::set<std::string> &store_classes, bool engine_sound) {
  Snapshot s;
  s.vessel = v.name;
  s.class_name = v.cls ? v.cls->name : "";
  s.simt = w.simt;
  s.time_accel = w.time_accel;
  s.altitude = altitude(v);
  s.vspeed = scenario::vertical_speed(v);
  s.airspeed = airspeed(v);
  s.heading = heading(v) * kDeg;
  s.pitch = pitch(v) * kDeg;
  s.bank = bank(v) * kDeg;
  s.contact = scenario::ground_contact(v);
  s.landed = v.landed;
  s.hover_level = scenario::hover_level(v);
  if (const ThrusterGroup *g = v.group(THGROUP_HOVER))
    for (const Thruster *t : g->thrusters) s.thrust_limit += t->max0;
  // a stopped engine leaves no rotor limit; the flight envelope may take the limit away from a
  // running one, whose engine loop then still plays
  s.engine_on = s.thrust_limit > 0 || engine_sound;
  // A vessel with fewer animations keeps 0, which reads as the light being out.
  if (static_cast<int>(v.animations.size()) > kAtSpeedAnimation)
    s.at_speed_indicator = v.animations[kAtSpeedAnimation].state;
  for (const auto &p : v.propellants) s.propellant.emplace_back(p->mass, p->maxmass);
  // Counts meshes, not classes, so two stores of one class count twice.
  for (const auto &m : v.meshes)
    if (m.mesh && store_classes.count(m.mesh->name)) ++s.stores_carried;
  for (int i = 0; i < 3; ++i) s.navmode[i] = navmode_on(v, kNavmodes[i]);
  s.cockpit = w.camera_internal;
  for (int i = 0; i < 3; ++i) s.input[i] = v.input.attitude[i];
  return s;
}

// A missing field falls back to the default given to value(), but a field of the wrong type still
// throws. Empty text tells last_events to skip the event without using up a row.
std::string event_line(const nlohmann::json &e, const std::string &focus) {
  const std::string type = e.value("type", "");
  const std::string vessel = e.value("vessel", "");
  const std::string t = format("%8.1f  ", e.value("t_s", 0.0));
  // Vessels the scenario itself created are left out; only those a module released are reported.
  if (type == "vessel_created")
    return e.value("by_module", false) ? t + "released " + vessel + " (" + e.value("class", "?") + ")" : "";
  std::string text;
  if (type == "key" && e.value("down", false))
    text = "key " + e.value("key", "?") + (e.value("consumed", 0) ? " consumed" : " not consumed");
  if (type == "sound" && e.value("what", "") == "play") {
    std::string file = e.value("file", "");
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    file = file.substr(file.find_last_of("\\/") + 1);
    text = "sound started " + (file.empty() ? "slot " + std::to_string(e.value("slot", 0)) : file);
  }
  if (type == "time_accel") text = format("time acceleration x%g -> x%g", e.value("from", 0.0), e.value("to", 0.0));
  // what happened to each vessel's flight
  static const std::pair<const char *, const char *> kFlightEvents[] = {
      {"lift_off", "lift-off"},          {"touchdown", "touchdown"},
      {"impact", "IMPACT"},              {"landed", "landed"},
      {"engine_start", "engine started"}, {"engine_stop", "engine stopped"},
      {"envelope_limit_entered", "ENVELOPE LIMIT entered"}, {"envelope_limit_left", "envelope limit left"},
  };
  for (const auto &[name, words] : kFlightEvents)
    if (type == name) text = words;
  if (text.empty()) return "";
  // Time acceleration applies to the whole world, so its line never names a vessel.
  const bool other = type != "time_accel" && !vessel.empty() && vessel != focus;
  return t + text + (other ? ": " + vessel : "");
}

std::vector<std::string> alert_lines(const Snapshot &s) {
  std::vector<std::string> out;
  // The vertical speed is negative on the way down, so it is negated: -3.2 shows as 3.2 m/s down.
  if (s.impact_at >= 0) out.push_back(format("!! HARD CONTACT %.1f m/s down at %.1f s", -s.impact_vspeed, s.impact_at));
  if (s.contact && !s.landed && s.airspeed > kSlidingSpeed) {
    out.push_back(format("!! SLIDING %.1f m/s on the ground: no attitude authority until airborne", s.airspeed));
    out.push_back("   (the module gives none on the ground; ground friction is the simulator's)");
  }
  if (!s.notice.empty()) out.push_back("!! " + s.notice);
  return out;
}

std::vector<std::string> panel_lines(const Snapshot &s) {
  const size_t width = kScreenColumns - 1;
  std::vector<std::string> lines;
  const std::string clock = format("t %9.1f s  x%-5g %s", s.simt, s.time_accel, s.paused ? "PAUSED " : "flying ");
  const std::string title = s.vessel + " (" + s.class_name + ")  " + (s.cockpit ? "cockpit" : "external");
  // The clock is measured first and the title gets the rest of the row. "PAUSED " and "flying "
  // are equally long, so pausing does not shift the clock.
  lines.push_back(pad(title, width - clock.size()) + clock);
  lines.push_back(pad(rule("Flight", kLeftWidth - 2), kLeftWidth) + rule("Rotor and engine", width - kLeftWidth));
  const auto left = flight_column(s), right = rotor_column(s);
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i)
    lines.push_back(pad(i < left.size() ? left[i] : "", kLeftWidth) + (i < right.size() ? right[i] : ""));
  lines.push_back(rule("Events", width));
  // The last six rows belong to the Keys rule, four help lines and the status bar, which leaves 18
  // above them.
  const size_t first_key_row = kScreenRows - 6;
  for (const auto &a : alert_lines(s))
    if (lines.size() < first_key_row) lines.push_back(a);
  // the newest events in the rows left
  const size_t room = first_key_row > lines.size() ? first_key_row - lines.size() : 0;
  // Drops the oldest events when room is short. Title, column heads, eight column rows and the
  // Events rule fill 11 of the 18 rows; one alert leaves 6, so of seven events the first is
  // skipped.
  const size_t skip = s.events.size() > room ? s.events.size() - room : 0;
  for (size_t i = skip; i < s.events.size(); ++i) {
    const auto &e = s.events[i];
    if (lines.size() < first_key_row) lines.push_back(e);
  }
  while (lines.size() < first_key_row) lines.emplace_back();
  lines.push_back(rule("Keys", width));
  for (const auto &k : key_map_lines()) lines.push_back(k);
  lines.push_back(pad(s.status, width));   // drawn as a bar across the screen
  // Rows joined from two columns or taken from events can be too long; this cut holds them all to
  // 79 characters.
  for (auto &l : lines)
    if (l.size() > width) l.resize(width);
  lines.resize(kScreenRows);
  return lines;
}

}  // namespace fly
}  // namespace sim
