#include "sim/scenario/overrides.h"

#include <algorithm>

#include "sim/scenario/suggest.h"
#include "sim/scenario/tokens.h"

namespace sim {
namespace scenario {
namespace {

const char *const kForm = "expected <vessel>.<field>=<value> with field fuel, altitude, airspeed or heading";

// The input is quoted cut short and printable, however long or strange it is.
[[noreturn]] void fail(const Override &o, const std::string &what) {
  throw OverrideError("--set " + clip_text(o.text) + ": " + clip_quotes(what));
}

Ship &ship_of(Scenario &s, const Override &o) {
  for (Ship &ship : s.ships)
    if (ship.name == o.vessel) return ship;
  std::string names;
  for (const Ship &ship : s.ships) names += (names.empty() ? "" : ", ") + ship.name;
  fail(o, "the scenario has no ship '" + o.vessel + "' (ships: " + names + ")");
}

void placed_by_pos(const Ship &ship, const Override &o) {
  if (ship.has_rpos) fail(o, "ship '" + ship.name + "' is placed by RPOS; " + o.field + " applies to ships placed by POS");
}

void set_altitude(Ship &ship, const Override &o) {
  placed_by_pos(ship, o);
  if (o.value < 0) fail(o, "an altitude of 0 m or more");
  if (o.value == 0) {
    ship.landed = true;
    ship.landed_arot = false;   // seated on its springs at POS
    ship.has_alt = false;
    ship.rvel = Vec3::Zero();
    ship.vrot = Vec3::Zero();
    return;
  }
  if (ship.landed) {
    ship.landed = false;
    ship.pitch = ship.bank = 0;
    ship.rvel = Vec3::Zero();
    ship.vrot = Vec3::Zero();
  }
  ship.has_alt = true;
  ship.alt = o.value;
}

void set_airspeed(Ship &ship, const Override &o) {
  placed_by_pos(ship, o);
  if (o.value < 0) fail(o, "an airspeed of 0 m/s or more");
  if (ship.landed) {
    if (o.value == 0) return;
    fail(o, "ship '" + ship.name + "' starts landed; give it an altitude too (--set " + ship.name + ".altitude=<m>)");
  }
  // free flight over POS carries its velocity in the vessel frame: z is forward
  const Vec3 dir = ship.rvel.norm() > 0 ? Vec3(ship.rvel.normalized()) : Vec3(Vec3::UnitZ());
  ship.rvel = dir * o.value;
}

void apply(Scenario &s, const Override &o) {
  Ship &ship = ship_of(s, o);
  if (o.field == "fuel") {
    if (o.value < 0 || o.value > 1) fail(o, "fuel is a fill between 0 and 1");
    ship.fuel = o.value;
    ship.prplevel.clear();
  } else if (o.field == "altitude") {
    set_altitude(ship, o);
  } else if (o.field == "airspeed") {
    set_airspeed(ship, o);
  } else {
    placed_by_pos(ship, o);
    ship.heading = o.value;
  }
}

}  // namespace

Override parse_override(const std::string &text) {
  Override o;
  o.text = text;
  const size_t eq = text.find('=');
  const size_t dot = eq == std::string::npos ? std::string::npos : text.rfind('.', eq);
  if (dot == std::string::npos || dot == 0) fail(o, kForm);
  o.vessel = text.substr(0, dot);
  o.field = text.substr(dot + 1, eq - dot - 1);
  const std::vector<std::string> fields = {"fuel", "altitude", "airspeed", "heading"};
  if (std::find(fields.begin(), fields.end(), o.field) == fields.end())
    fail(o, "unknown field '" + o.field + "'" + did_you_mean(o.field, fields) + ": " + kForm);
  if (!parse_number(text.substr(eq + 1), o.value)) fail(o, "expected a number after '=', got '" + text.substr(eq + 1) + "'");
  return o;
}

void apply_overrides(Scenario &s, const std::vector<Override> &overrides) {
  std::vector<Override> ordered = overrides;
  std::stable_partition(ordered.begin(), ordered.end(), [](const Override &o) { return o.field == "altitude"; });
  for (const Override &o : ordered) apply(s, o);
}

}  // namespace scenario
}  // namespace sim
