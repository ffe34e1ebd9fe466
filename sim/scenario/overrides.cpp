/*
 * Turns command-line settings into changes to a scenario that has already been read.
 * parse_override checks the form and the field name and stores either a number or a rebuilt status
 * line; apply_overrides then sorts the settings and changes the ships in place. Numbers are
 * applied by the functions here, while status lines go through apply_ship_line, the same code that
 * handles a ship's block in the file. Refusals leave through fail, which puts the user's own text
 * in front of the reason.
 */
#include "sim/scenario/overrides.h"

#include <algorithm>
#include <cctype>

#include "sim/scenario/suggest.h"
#include "sim/scenario/tokens.h"

namespace sim {
namespace scenario {
namespace {

const char *const kForm =
    "expected <vessel>.<field>=<value> with field fuel, altitude, airspeed, heading or a ship line's key (status, "
    "pos, alt, attitude, rpos, rvel, arot, vrot, prplevel)";
// The host's one planet, as a STATUS line names it.
const char *const kPlanet = "Earth";
// Fields whose value is one number kept in Override::value; the others become a status line. A
// name added here needs its own branch in apply, whose last else takes whatever is left as a
// heading.
const std::vector<std::string> kNamedFields = {"fuel", "altitude", "airspeed", "heading"};

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool named_field(const std::string &field) {
  return std::find(kNamedFields.begin(), kNamedFields.end(), field) != kNamedFields.end();
}

// The status line a line field stands for: commas read as blanks, STATUS given its planet.
std::string status_line(const std::string &field, const std::string &value) {
  std::string v = value;
  std::replace(v.begin(), v.end(), ',', ' ');
  std::string key = field;
  for (char &c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key == "STATUS") {
    // apply_ship_line wants three words in a STATUS line, so 'status=Landed' becomes 'STATUS
    // Landed Earth', while 'status=Landed,Earth' already has two words and stays as given.
    Tokens words(v, "", 0);
    if (words.size() == 1) v += std::string(" ") + kPlanet;
  }
  return key + " " + v;
}

// Which overrides go first: a STATUS decides whether a ship flies, an altitude puts it in flight.
int order(const Override &o) { return o.field == "status" ? 0 : (o.field == "altitude" ? 1 : 2); }

// The input is quoted cut short and printable, however long or strange it is.
[[noreturn]] void fail(const Override &o, const std::string &what) {
  throw OverrideError("--set " + clip_text(o.text) + ": " + clip_quotes(what));
}

// The reference points into s.ships, so it holds only until that vector changes.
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
  // A landed ship keeps no altitude or motion from an earlier flight state.
  if (o.value == 0) {
    ship.landed = true;
    ship.landed_arot = false;   // seated on its springs at POS
    ship.has_alt = false;
    ship.rvel = Vec3::Zero();
    ship.vrot = Vec3::Zero();
    return;
  }
  // Only a ship that was landed is levelled and stopped; one in flight keeps its attitude and
  // velocity and gets just the new altitude.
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
  // Keeps the direction and replaces the length: rvel (0, -3, 4) has length 5, so an airspeed of
  // 10 gives (0, -6, 8), and a ship at rest gets (0, 0, 10).
  ship.rvel = dir * o.value;
}

void apply_line(Scenario &s, Ship &ship, const Override &o) {
  // apply_ship_line answers an unknown key with a warning instead of an exception, so a longer
  // warning list is how that case is noticed below and turned into an error.
  const size_t warnings = s.warnings.size();
  try {
    apply_ship_line(s, ship, Tokens(o.line, "", 0));
  } catch (const ScenarioError &e) {
    // the message starts with the empty file and line: ": what"
    const std::string what = e.what();
    fail(o, what.size() > 2 && what.compare(0, 2, ": ") == 0 ? what.substr(2) : what);
  }
  if (s.warnings.size() != warnings) fail(o, "not a field of a ship");
}

void apply(Scenario &s, const Override &o) {
  Ship &ship = ship_of(s, o);
  if (!o.line.empty()) {
    apply_line(s, ship, o);
  } else if (o.field == "fuel") {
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
  // Searching backwards from '=' keeps decimal points in the value out of the split:
  // 'a.b.pos=1.5,2' gives vessel 'a.b' and field 'pos'.
  const size_t dot = eq == std::string::npos ? std::string::npos : text.rfind('.', eq);
  if (dot == std::string::npos || dot == 0) fail(o, kForm);
  o.vessel = text.substr(0, dot);
  const std::string given = text.substr(dot + 1, eq - dot - 1);
  o.field = lower(given);
  const std::vector<std::string> &fields = override_fields();
  if (std::find(fields.begin(), fields.end(), o.field) == fields.end())
    fail(o, "unknown field '" + given + "'" + did_you_mean(given, fields) + ": " + kForm);
  const std::string value = text.substr(eq + 1);
  if (!named_field(o.field)) {
    if (trim(value).empty()) fail(o, "expected a value after '='");
    o.line = status_line(o.field, value);
  } else if (!parse_number(value, o.value)) {
    fail(o, "expected a number after '=', got '" + value + "'");
  }
  return o;
}

const std::vector<std::string> &override_fields() {
  // Built on the first call. HEADING and FUEL are status line keys too, and the filter keeps them
  // from being listed twice.
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> f = kNamedFields;
    for (const std::string &key : ship_line_keys())
      if (!named_field(lower(key))) f.push_back(lower(key));
    return f;
  }();
  return fields;
}

void apply_overrides(Scenario &s, const std::vector<Override> &overrides) {
  std::vector<Override> ordered = overrides;
  // The sort is stable, so settings of equal rank run in the order given and the later of two
  // headings wins.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Override &a, const Override &b) { return order(a) < order(b); });
  for (const Override &o : ordered) apply(s, o);
  // as the scenario's reader asks of a block
  for (const Override &o : ordered) {
    // Checked once all settings are in, because one alone may leave a ship incomplete for a while:
    // status=Orbiting may rely on an alt=500 applied after it.
    const Ship &ship = ship_of(s, o);
    if (!ship.landed && !ship.has_rpos && !ship.has_alt)
      fail(o, "ship '" + ship.name + "' in free flight needs rpos, or alt (or altitude) over its pos");
  }
}

}  // namespace scenario
}  // namespace sim
