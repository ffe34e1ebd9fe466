/*
 * Turns one flight-plan line, already split into words, into an Action, and translates key and
 * navigation mode names to numbers and back. parse_plan_line first takes a trailing @vessel off
 * the end; parse_trigger then reads the start of the line and returns the index of the word after
 * it, and parse_action reads from there up to the shortened end. The steps share nothing but word
 * positions in the same Tokens, so each trigger form must return exactly the number of words it
 * used. Errors go through Tokens::fail, in several cases with a suggestion from did_you_mean.
 */
#include "sim/scenario/plan_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sim/scenario/suggest.h"

namespace sim {
namespace scenario {
namespace {

// Scan codes of the letter keys, A to Z.
const DWORD kLetterCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Searched in both directions, by navmode_number and navmode_name. navmode_number returns 0 for an
// unknown name, so no entry may have mode 0.
const struct {
  const char *name;
  int mode;
} kNavmodes[] = {{"KILLROT", NAVMODE_KILLROT},     {"HLEVEL", NAVMODE_HLEVEL},       {"PROGRADE", NAVMODE_PROGRADE},
                 {"RETROGRADE", NAVMODE_RETROGRADE}, {"NORMAL", NAVMODE_NORMAL},     {"ANTINORMAL", NAVMODE_ANTINORMAL},
                 {"HOLDALT", NAVMODE_HOLDALT}};

// The error texts in parse_action spell these four limits out by hand, so a change to one of them
// needs the same change in its message.
const double kMaxTimeAccel = 100000.0;  // the host's range
const double kMinTimeAccel = 0.1;
const double kMaxClimbRate = 50.0;     // [m/s]
const double kMaxHoldAltitude = 10000.0;  // the module's envelope ends there [m]

// These word lists only feed did_you_mean. What is accepted is decided by the comparisons in the
// parse functions and by kNavmodes, so a new keyword has to go into both places.
const std::vector<std::string> kTriggerWords = {"AT", "AFTER", "WHEN"};
const std::vector<std::string> kConditionWords = {"ALT",     "AIRSPEED", "VSPEED", "TIME",  "CONTACT",
                                                  "LANDED",  "AIRBORNE", "EXISTS", "ROTOR", "ENGINE"};
const std::vector<std::string> kActionWords = {"KEY",      "HOVER",   "CLIMB",  "PITCH",   "YAW", "BANK",
                                               "ELEVATOR", "NAVMODE", "CAMERA", "TIMEACC", "END"};
const std::vector<std::string> kNavmodeWords = {"KILLROT", "HLEVEL", "HOLDALT"};

const char *const kConditionForms =
    "ALT, AIRSPEED, VSPEED or TIME <|<=|>|>= <value>, CONTACT, LANDED, AIRBORNE, EXISTS <vessel>, ROTOR READY or "
    "ENGINE ON|OFF";

// A condition without a value: one word, or two for ROTOR READY and ENGINE ON|OFF. Returns the
// index of the first action word, 0 when `q` is none of them.
size_t parse_state_condition(const Tokens &t, const std::string &q, Trigger &tr) {
  // Word 0 is WHEN and word 1 the condition, so the action starts at 2 here and at 3 for the
  // two-word forms. That leaves 0 free to mean no match.
  if (q == "CONTACT" || q == "LANDED" || q == "AIRBORNE") {
    tr.kind = q == "CONTACT" ? Trigger::kContact : q == "LANDED" ? Trigger::kLanded : Trigger::kAirborne;
    return 2;
  }
  if (q == "ROTOR") {
    if (t.word(2) != "READY") t.fail("expected 'WHEN ROTOR READY', got '" + t.rest(0) + "'");
    tr.kind = Trigger::kRotorReady;
    return 3;
  }
  if (q == "ENGINE") {
    const std::string sw = t.word(2);
    if (sw != "ON" && sw != "OFF") t.fail("expected 'WHEN ENGINE ON' or 'WHEN ENGINE OFF', got '" + t.rest(0) + "'");
    tr.kind = Trigger::kEngine;
    tr.on = sw == "ON";
    return 3;
  }
  return 0;
}

// Reads the trigger at the start of the line; returns the index of the first action word.
size_t parse_trigger(const Tokens &t, Trigger &tr) {
  const std::string w = t.word(0);
  if (w == "AT" || w == "AFTER") {
    tr.kind = w == "AT" ? Trigger::kAt : Trigger::kAfter;
    tr.value = t.number(1, w == "AT" ? "simulated time [s]" : "delay after the previous action [s]");
    if (tr.value < 0) t.fail(w + " expects a time of 0 s or more");
    return 2;
  }
  if (w != "WHEN")
    t.fail("expected a trigger: AT <t>, AFTER <dt> or WHEN <condition>, got '" + w + "'" +
           did_you_mean(w, kTriggerWords));
  const std::string q = t.word(1);
  // A nonzero index means the condition is complete; otherwise the word must be EXISTS or a
  // quantity to compare.
  if (const size_t next = parse_state_condition(t, q, tr)) return next;
  if (q == "EXISTS") {
    tr.kind = Trigger::kExists;
    tr.vessel = t.word(2);
    if (tr.vessel.empty()) t.fail("expected 'WHEN EXISTS <vessel>'");
    return 3;
  }
  // In 'WHEN ALT > 50 CLIMB 0' the quantity is word 1, the comparison word 2 and the threshold
  // word 3, so the action begins at 4.
  tr.kind = Trigger::kCompare;
  if (q == "ALT") tr.quantity = Quantity::kAltitude;
  else if (q == "AIRSPEED") tr.quantity = Quantity::kAirspeed;
  else if (q == "VSPEED") tr.quantity = Quantity::kVerticalSpeed;
  else if (q == "TIME") tr.quantity = Quantity::kTime;
  else t.fail(std::string("expected a condition: ") + kConditionForms + ", got '" + q + "'" + did_you_mean(q, kConditionWords));
  const std::string op = t.word(2);
  if (op == "<") tr.compare = Compare::kLess;
  else if (op == "<=") tr.compare = Compare::kLessEq;
  else if (op == ">") tr.compare = Compare::kGreater;
  else if (op == ">=") tr.compare = Compare::kGreaterEq;
  else t.fail("expected a comparison <, <=, > or >= after " + q + ", got '" + op + "'");
  tr.value = t.number(3, q + " threshold");
  return 4;
}

// Both ends of the range are allowed; an input of 1.2 is refused, not clamped to 1.
double input_value(const Tokens &t, size_t i, const std::string &what) {
  const double v = t.number(i, what + " input -1..1");
  if (v < -1 || v > 1) t.fail(what + " input must lie between -1 and 1, got '" + t.word(i) + "'");
  return v;
}

// Reads the keyword at i and the seconds at i + 1. Callers check the word count first, since this
// function does not know where the action ends and could otherwise read the @vessel word.
double duration(const Tokens &t, size_t i, const char *keyword, const std::string &form) {
  if (t.word(i) != keyword) t.fail("expected '" + form + "'");
  const double d = t.number(i + 1, "duration [s]");
  if (d <= 0) t.fail("a duration must be more than 0 s, got '" + t.word(i + 1) + "'");
  return d;
}

void parse_action(const Tokens &t, size_t i, size_t end, Action &a) {
  const std::string w = t.word(i);
  // Leaves out a trailing @vessel, which t.word can still reach. In 'AT 5 HOVER @a' n is 1, so the
  // form is refused before '@a' can be read as the level.
  const size_t n = end - i;  // words of the action
  if (w == "KEY") {
    a.kind = Action::kKey;
    const std::string k = t.word(i + 1);
    // At most four characters means one or two digits after '0x', which keeps the code within
    // 0xFF.
    const bool hex = k.size() > 2 && k.size() <= 4 && k.rfind("0x", 0) == 0 &&
                     k.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    if (n == 2 && k.size() == 1) a.key = key_code(k[0]);
    else if (n == 2 && hex) a.key = static_cast<DWORD>(std::strtoul(k.c_str() + 2, nullptr, 16));
    // Zero stands for no key: key_code gives 0 for a character outside A to Z and 0x00 converts to
    // 0, so both end in this error.
    if (a.key == 0) t.fail("expected 'KEY <letter A..Z or scan code 0x01..0xFF>', got '" + t.rest(i) + "'");
  } else if (w == "HOVER") {
    a.kind = Action::kHover;
    // Two words give the level alone and four add the ramp, as in 'HOVER 0.6 OVER 3'; three cannot
    // be a complete form.
    if (n != 2 && n != 4) t.fail("expected 'HOVER <level 0..1> [OVER <seconds>]'");
    a.value = t.number(i + 1, "hover level 0..1");
    if (a.value < 0 || a.value > 1) t.fail("hover level must lie between 0 and 1, got '" + t.word(i + 1) + "'");
    if (n == 4) a.duration = duration(t, i + 2, "OVER", "HOVER <level> OVER <seconds>");
  } else if (w == "CLIMB") {
    a.kind = Action::kClimb;
    if (n != 2) t.fail("expected 'CLIMB <vertical speed m/s>'");
    a.value = t.number(i + 1, "vertical speed [m/s]");
    if (a.value < -kMaxClimbRate || a.value > kMaxClimbRate)
      t.fail("vertical speed must lie between -50 and 50 m/s, got '" + t.word(i + 1) + "'");
  } else if (w == "PITCH" || w == "YAW" || w == "BANK" || w == "ELEVATOR") {
    a.kind = w == "ELEVATOR" ? Action::kElevator : Action::kAttitude;
    // Axis 0 is pitch, 1 yaw and 2 bank. ELEVATOR ends up with 2 as well and is told apart by its
    // kind.
    a.axis = w == "PITCH" ? 0 : w == "YAW" ? 1 : 2;
    if (n != 4) t.fail("expected '" + w + " <-1..1> FOR <seconds>'");
    a.value = input_value(t, i + 1, w);
    a.duration = duration(t, i + 2, "FOR", w + " <-1..1> FOR <seconds>");
  } else if (w == "NAVMODE") {
    a.kind = Action::kNavmode;
    const std::string sw = t.word(i + 1);
    const char *const form = "expected 'NAVMODE ON|OFF KILLROT|HLEVEL|HOLDALT' or 'NAVMODE ON HOLDALT <altitude m>'";
    if ((n != 3 && n != 4) || (sw != "ON" && sw != "OFF")) t.fail(form);
    a.on = sw == "ON";
    a.navmode = navmode_number(t.word(i + 2));
    if (a.navmode == 0)
      t.fail("expected a navigation mode KILLROT, HLEVEL or HOLDALT, got '" + t.word(i + 2) + "'" +
             did_you_mean(t.word(i + 2), kNavmodeWords));
    if (n == 4) {
      // A target is accepted only while HOLDALT is being switched on, so 'NAVMODE OFF HOLDALT 500'
      // and 'NAVMODE ON HLEVEL 500' are both refused.
      if (!a.on || a.navmode != NAVMODE_HOLDALT) t.fail(form);
      a.hold_altitude = t.number(i + 3, "hold-altitude target [m]");
      if (a.hold_altitude < 0 || a.hold_altitude > kMaxHoldAltitude)
        t.fail("a hold-altitude target must lie between 0 and 10000 m, got '" + t.word(i + 3) + "'");
    }
  } else if (w == "CAMERA") {
    a.kind = Action::kCamera;
    const std::string v = t.word(i + 1);
    if (n != 2 || (v != "COCKPIT" && v != "EXTERNAL")) t.fail("expected 'CAMERA COCKPIT' or 'CAMERA EXTERNAL'");
    a.on = v == "COCKPIT";
  } else if (w == "TIMEACC") {
    a.kind = Action::kTimeAccel;
    if (n != 2) t.fail("expected 'TIMEACC <factor>'");
    a.value = t.number(i + 1, "time acceleration factor");
    if (a.value < kMinTimeAccel || a.value > kMaxTimeAccel)
      t.fail("time acceleration must lie between 0.1 and 100000, got '" + t.word(i + 1) + "'");
  } else if (w == "END") {
    a.kind = Action::kEnd;
    if (n != 1) t.fail("expected 'END' alone");
  } else {
    t.fail("expected an action: KEY, HOVER, CLIMB, PITCH, YAW, BANK, ELEVATOR, NAVMODE, CAMERA, TIMEACC or END, got '" +
           (w.empty() ? std::string("nothing") : w) + "'" + did_you_mean(w, kActionWords));
  }
}

}  // namespace

DWORD key_code(char letter) {
  // Lower case counts as the same key: 'g' becomes 'G', index 6 in the table, code 0x22.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterCodes[letter - 'A'];
}

std::string key_name(DWORD code) {
  // Searches the table key_code reads from, so the two agree. The hex form used for other codes is
  // one the KEY action reads back for 0x01 to 0xFF.
  for (int i = 0; i < 26; ++i)
    if (kLetterCodes[i] == code) return std::string(1, static_cast<char>('A' + i));
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(code));
  return buf;
}

int navmode_number(const std::string &name) {
  for (const auto &m : kNavmodes)
    if (name == m.name) return m.mode;
  return 0;
}

std::string navmode_name(int mode) {
  for (const auto &m : kNavmodes)
    if (m.mode == mode) return m.name;
  // An unlisted mode is shown as its number, so a message can still tell which one it was.
  return std::to_string(mode);
}

Action parse_plan_line(const Tokens &t) {
  Action a;
  a.line = t.line();
  a.text = t.rest(0);
  size_t end = t.size();
  // Needs a line with at least one word, because end is unsigned and end - 1 would wrap for an
  // empty one. The scenario reader skips empty lines before it calls this.
  const std::string last = t.word(end - 1);
  if (!last.empty() && last[0] == '@') {
    a.target = last.substr(1);
    if (a.target.empty()) t.fail("expected a vessel name after '@'");
    --end;
  }
  const size_t first = parse_trigger(t, a.trigger);
  // 'AT 5 @a' gives first 2 and end 2. first can even pass end: 'WHEN EXISTS @a' gives 3 against
  // 2, and the word count in parse_action would then wrap to a huge number.
  if (first >= end) t.fail("expected an action after the trigger '" + t.rest(0) + "'");
  parse_action(t, first, end, a);
  return a;
}

}  // namespace scenario
}  // namespace sim
