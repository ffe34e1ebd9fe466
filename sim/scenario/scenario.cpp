/*
 * Reads the text of a scenario file into a Scenario: description, date, focus, camera, ships and
 * flight plan. parse_scenario walks the text with one Reader shared by the block handlers, so each
 * handler must consume its block through the END line before the next one starts. Plan lines go to
 * parse_plan_line and ship lines to apply_ship_line, which also serves changes made after reading.
 * validate runs last, because the focus and the plan may name ships from a block further down.
 * Errors stop the reading with a ScenarioError, while unused lines only add to s.warnings.
 */
#include "sim/scenario/scenario.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <sstream>

#include "sim/modules/data_path.h"
#include "sim/modules/input_file.h"
#include "sim/scenario/plan_line.h"
#include "sim/scenario/suggest.h"
#include "sim/scenario/tokens.h"

namespace sim {
namespace scenario {
namespace {

// Walks the file line by line; every line keeps its number for messages.
class Reader {
 public:
  Reader(const std::string &text, const std::string &file) : file_(file) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
  }

  // Lines without words are skipped but still counted, so the numbers match the file. pos_ moves
  // before the line is read and is then both its number, counted from 1, and one more than its
  // index. raw() relies on this: it may be called only after next() has returned true.
  bool next(Tokens &t) {
    while (pos_ < lines_.size()) {
      const int number = static_cast<int>(++pos_);
      t = Tokens(lines_[pos_ - 1], file_, number);
      if (!t.empty()) return true;
    }
    return false;
  }
  // The raw text of the current line, for the description block.
  const std::string &raw() const { return lines_[pos_ - 1]; }
  int line() const { return static_cast<int>(pos_); }
  const std::string &file() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string> lines_;
  size_t pos_ = 0;
};

[[noreturn]] void fail(const Reader &r, int line, const std::string &what) { throw ScenarioError(r.file(), line, what); }

void warn(Scenario &s, const Tokens &t, const std::string &what) {
  s.warnings.push_back(clip_quotes(t.file() + ":" + std::to_string(t.line()) + ": " + what));
}

// Reads up to the END_<name> line of a block opened at `begin`; `body` sees every line inside.
template <typename Body>
void block(Reader &r, const std::string &name, int begin, Body body) {
  Tokens t;
  while (r.next(t)) {
    // Only this exact first word closes the block. With the END line missing, the blocks that
    // follow are read as part of this one, and the error points at the line where the block began.
    if (t.word(0) == "END_" + name) return;
    body(t);
  }
  fail(r, begin, "BEGIN_" + name + " has no END_" + name + " before the end of the file");
}

void check_class_name(const Tokens &t, const std::string &class_name) {
  try {
    // Called for its checks alone, the resulting path is dropped. A refused name then becomes an
    // error that carries the ship's line number.
    map_data_path("classes", class_name, ".cfg");
  } catch (const BadPath &e) {
    t.fail(std::string("vessel class refused: ") + e.what());
  }
}

}  // namespace

namespace {

// The blocks this host reads.
const std::vector<std::string> kBlocks = {"BEGIN_DESC",   "BEGIN_ENVIRONMENT", "BEGIN_FOCUS",
                                          "BEGIN_CAMERA", "BEGIN_SHIPS",       "BEGIN_FLIGHTPLAN"};

}  // namespace

const std::vector<std::string> &ship_line_keys() {
  // Keep this in step with the branches of apply_ship_line. The list also supplies suggestions and
  // the fields of --set, so a key listed without a branch would be accepted as a setting and then
  // fail as unused.
  static const std::vector<std::string> keys = {"STATUS", "POS",  "HEADING", "ALT",  "ATTITUDE", "RPOS",
                                                "RVEL",   "AROT", "VROT",    "FUEL", "PRPLEVEL"};
  return keys;
}

// Applies one status line to the ship. A repeated key replaces the earlier value, except for
// PRPLEVEL, which adds to the list. Numbers are stored before their range is checked, so after a
// throw the ship may hold the refused value.
void apply_ship_line(Scenario &s, Ship &ship, const Tokens &t) {
  const std::string key = t.word(0);
  // Noted before the values are parsed and for unused keys too; a repeated key keeps the number of
  // its last line.
  ship.lines[key] = t.line();
  if (key == "STATUS") {
    const std::string mode = t.word(1);
    // The mode must match in upper and lower case. The body has to be present, but its name is not
    // compared with anything.
    if (t.size() != 3 || (mode != "Landed" && mode != "Orbiting"))
      t.fail("expected 'STATUS Landed <body>' or 'STATUS Orbiting <body>'");
    ship.landed = mode == "Landed";
    ship.status_line = t.line();
    // Forgets an AROT read earlier, so the order matters: AROT marks a landed ship only when it
    // comes after that ship's STATUS line.
    ship.landed_arot = false;
  } else if (key == "POS") {
    t.expect_count(3, "POS <longitude> <latitude> in degrees");
    ship.lng = t.number(1, "longitude [deg]");
    ship.lat = t.number(2, "latitude [deg]");
    if (std::fabs(ship.lat) > 90) t.fail("latitude must lie within -90 .. 90 degrees");
  } else if (key == "HEADING") {
    t.expect_count(2, "HEADING <degrees>");
    ship.heading = t.number(1, "heading [deg]");
  } else if (key == "ALT") {
    t.expect_count(2, "ALT <metres>");
    ship.alt = t.number(1, "altitude [m]");
    ship.has_alt = true;
  } else if (key == "ATTITUDE") {
    t.expect_count(3, "ATTITUDE <pitch> <bank> in degrees");
    ship.pitch = t.number(1, "pitch [deg]");
    ship.bank = t.number(2, "bank [deg]");
  } else if (key == "RPOS") {
    ship.rpos = t.vector(1, "RPOS <x> <y> <z> in metres");
    ship.has_rpos = true;
  } else if (key == "RVEL") {
    ship.rvel = t.vector(1, "RVEL <x> <y> <z> in m/s");
  } else if (key == "AROT") {
    ship.arot = t.vector(1, "AROT <x> <y> <z> in degrees");
    if (ship.landed && ship.status_line > 0) ship.landed_arot = true;
  } else if (key == "VROT") {
    ship.vrot = t.vector(1, "VROT <x> <y> <z> in degrees per second");
  } else if (key == "FUEL") {
    t.expect_count(2, "FUEL <fill 0..1>");
    ship.fuel = t.number(1, "fuel fill 0..1");
    if (ship.fuel < 0 || ship.fuel > 1) t.fail("FUEL expects a fill between 0 and 1");
  } else if (key == "PRPLEVEL") {
    if (t.size() < 2) t.fail("expected 'PRPLEVEL <index>:<fill> ...'");
    // Word 0 is the keyword, and each word after it is one <index>:<fill> pair.
    for (size_t i = 1; i < t.size(); ++i) ship.prplevel.push_back(t.index_fill(i));
  } else {
    // A warning, not an error, so a scenario with extra status lines still loads. The command-line
    // settings count on this warning to detect a key that was not used.
    warn(s, t, "ship '" + ship.name + "': line '" + t.word(0) + "' is not used by this host and its value is lost" +
                   did_you_mean(t.word(0), ship_line_keys()));
  }
}

namespace {

// The outer loop reads ship heads and the inner one status lines up to END, both through the same
// t. A ship joins s.ships only after its END line and its checks, so the list never holds a
// half-read one.
void read_ships(Reader &r, Scenario &s, int begin) {
  Tokens t;
  while (r.next(t)) {
    if (t.word(0) == "END_SHIPS") return;
    const std::string head = t.word(0);
    // The first colon splits the entry, so 'a:b:c' is ship 'a' with class 'b:c', and
    // check_class_name then judges the class.
    const size_t colon = head.find(':');
    if (t.size() != 1 || colon == std::string::npos) t.fail("expected a ship as '<name>:<class>' or END_SHIPS");
    Ship ship;
    ship.name = head.substr(0, colon);
    ship.class_name = head.substr(colon + 1);
    ship.line = t.line();
    if (ship.name.empty()) t.fail("the ship has no name before ':'");
    if (ship.class_name.empty()) t.fail("ship '" + ship.name + "' has no class after ':'");
    check_class_name(t, ship.class_name);
    // s.ships also holds the ships of an earlier BEGIN_SHIPS block, so names are unique across the
    // whole scenario. The focus and the plan find ships by name alone and depend on that.
    for (const Ship &other : s.ships)
      if (other.name == ship.name) t.fail("a ship named '" + ship.name + "' is defined already (line " +
                                          std::to_string(other.line) + ")");
    bool ended = false;
    while (r.next(t)) {
      if (t.word(0) == "END") {
        ended = true;
        break;
      }
      // The ship was never closed. Leaving with ended still false gives an error at the ship's own
      // line, where apply_ship_line would only warn of an unused line.
      if (t.word(0) == "END_SHIPS") break;
      apply_ship_line(s, ship, t);
    }
    if (!ended)
      fail(r, ship.line, "ship '" + ship.name + "' has no END line closing its status lines");
    // Has to wait for END, since STATUS, RPOS and ALT may come in a different order from ship to
    // ship.
    if (!ship.landed && !ship.has_rpos && !ship.has_alt)
      fail(r, ship.line, "ship '" + ship.name + "' in free flight needs RPOS or POS with ALT");
    s.ships.push_back(std::move(ship));
    if (t.word(0) == "END_SHIPS") return;
  }
  fail(r, begin, "BEGIN_SHIPS has no END_SHIPS before the end of the file");
}

bool has_ship(const Scenario &s, const std::string &name) {
  for (const Ship &ship : s.ships)
    if (ship.name == name) return true;
  return false;
}

std::string ship_names(const Scenario &s) {
  std::string names;
  for (const Ship &ship : s.ships) names += (names.empty() ? "" : ", ") + ship.name;
  return names.empty() ? "none" : names;
}

void validate(const Scenario &s, int last_line) {
  if (!s.focus.empty() && !has_ship(s, s.focus))
    throw ScenarioError(s.file, s.focus_line, "focus ship '" + s.focus + "' is not among the ships (" + ship_names(s) + ")");
  for (const Action &a : s.plan) {
    // An action without @vessel goes to the focus ship. With no focus either, the name stays empty
    // and there is nothing to look up.
    const std::string target = a.target.empty() ? (s.focus.empty() ? "" : s.focus) : a.target;
    // Comes before the lookup, which would blame the target's name when the real cause is that
    // there are no ships. Without a plan the same lack is caught after the loop and reported at
    // the last line.
    if (s.ships.empty())
      throw ScenarioError(s.file, a.line, "'" + a.text + "' acts before any vessel exists: the scenario has no ships");
    if (!target.empty() && !has_ship(s, target))
      throw ScenarioError(s.file, a.line, "'" + a.text + "' acts on vessel '" + target +
                                              "', which does not exist at that point (the scenario creates: " +
                                              ship_names(s) + ")");
  }
  if (s.ships.empty())
    throw ScenarioError(s.file, last_line, "the scenario has no ships: expected a BEGIN_SHIPS block with at least one "
                                           "'<name>:<class>' entry");
}

// Only the last extension is cut: 'runs/hover.test.scn' gives 'hover.test'. A name whose only dot
// comes first, such as '.scn', is kept whole.
std::string base_name(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

Scenario parse_scenario(const std::string &text, const std::string &file) {
  Scenario s;
  s.file = file;
  s.name = base_name(file);
  Reader r(text, file);
  Tokens t;
  while (r.next(t)) {
    const std::string head = t.word(0);
    const int begin = t.line();
    if (head == "BEGIN_DESC") {
      Tokens inner;
      bool ended = false;
      while (r.next(inner)) {
        if (inner.word(0) == "END_DESC") {
          ended = true;
          break;
        }
        // Taken from the raw line, so the spacing between words survives. Reader::next passes over
        // blank lines, so none of them reach the description.
        s.description += (s.description.empty() ? "" : "\n") + trim(r.raw());
      }
      if (!ended) fail(r, begin, "BEGIN_DESC has no END_DESC before the end of the file");
    } else if (head == "BEGIN_ENVIRONMENT") {
      block(r, "ENVIRONMENT", begin, [&](const Tokens &l) {
        if (l.word(0) == "Date" && l.word(1) == "MJD") {
          l.expect_count(3, "Date MJD <modified Julian date>");
          s.mjd = l.number(2, "modified Julian date");
        } else if (l.word(0) == "System") {
          // one planet only: the system's name is accepted and not used
        } else {
          warn(s, l, "environment line '" + l.word(0) + "' is not used by this host");
        }
      });
    } else if (head == "BEGIN_FOCUS") {
      block(r, "FOCUS", begin, [&](const Tokens &l) {
        if (l.word(0) == "Ship") {
          l.expect_count(2, "Ship <name>");
          s.focus = l.word(1);
          s.focus_line = l.line();
        } else {
          warn(s, l, "focus line '" + l.word(0) + "' is not used by this host");
        }
      });
    } else if (head == "BEGIN_CAMERA") {
      block(r, "CAMERA", begin, [&](const Tokens &l) {
        if (l.word(0) == "MODE") {
          l.expect_count(2, "MODE Cockpit or MODE Extern");
          if (l.word(1) == "Cockpit") s.cockpit = true;
          else if (l.word(1) == "Extern") s.cockpit = false;
          else l.fail("expected 'MODE Cockpit' or 'MODE Extern', got '" + l.word(1) + "'");
        } else if (l.word(0) == "TARGET" || l.word(0) == "FOV") {
          // the camera follows the focus ship; there is no picture to frame
        } else {
          warn(s, l, "camera line '" + l.word(0) + "' is not used by this host");
        }
      });
    } else if (head == "BEGIN_SHIPS") {
      read_ships(r, s, begin);
    } else if (head == "BEGIN_FLIGHTPLAN") {
      block(r, "FLIGHTPLAN", begin, [&](const Tokens &l) { s.plan.push_back(parse_plan_line(l)); });
    } else if (head.rfind("BEGIN_", 0) == 0 && head.size() > 6) {
      // Six is the length of 'BEGIN_'; a bare 'BEGIN_' names no block and falls to the stray-line
      // warning below.
      const std::string name = head.substr(6);
      // a block near one this host reads is that block mistyped: skipping it would lose it
      const std::string meant = did_you_mean(head, kBlocks);
      if (!meant.empty()) fail(r, begin, "unknown block " + head + meant);
      warn(s, t, "block " + head + " is not used by this host and is skipped");
      // The empty body discards the inner lines, so they are not taken for blocks or reported one
      // by one. The matching END line is still required.
      block(r, name, begin, [](const Tokens &) {});
    } else {
      warn(s, t, "line '" + head + "' outside any block is skipped");
    }
  }
  validate(s, std::max(1, r.line()));
  return s;
}

Scenario read_scenario(const std::string &path) {
  std::string text;
  try {
    text = read_input_file(path);
  } catch (const InputFileError &e) {
    throw ScenarioError(path, 0, std::string("cannot read the scenario: ") + e.what());
  }
  return parse_scenario(text, path);
}

}  // namespace scenario
}  // namespace sim
