/*
 * Translates a key code from the terminal into a KeyPress, trying the arrow codes, then the
 * vessel's letters, then a table of single keys. The help text for the panel is written out
 * separately, so a changed key has to be changed in both places.
 */
#include "sim/cli/fly/key_map.h"

#include <cctype>

namespace sim {
namespace fly {
namespace {

// Letters must stand here in lower case: key_press lowers the code before it searches, so an
// upper-case entry would never match.
const struct {
  int code;
  Command command;
} kKeys[] = {
    {'+', Command::kHoverUp},        {'=', Command::kHoverUp},   // '=' is '+' without shift
    {'-', Command::kHoverDown},      {'0', Command::kHoverCut},
    {'w', Command::kPitchDown},      {'s', Command::kPitchUp},
    {'a', Command::kBankLeft},       {'d', Command::kBankRight},
    {'z', Command::kYawLeft},        {'x', Command::kYawRight},
    {'1', Command::kKillRotation},   {'2', Command::kLevelHorizon}, {'3', Command::kHoldAltitude},
    {'c', Command::kCamera},         {'t', Command::kTimeFaster},   {'r', Command::kTimeSlower},
    {'p', Command::kPause},          {' ', Command::kPause},
    {'q', Command::kQuit},
};

}  // namespace

KeyPress key_press(int code, const ArrowCodes &arrows) {
  if (code == arrows.up) return {Command::kPitchDown, 0};   // stick forward: nose down
  if (code == arrows.down) return {Command::kPitchUp, 0};
  if (code == arrows.left) return {Command::kBankLeft, 0};
  if (code == arrows.right) return {Command::kBankRight, 0};
  // The arrows are compared first because their codes may lie outside ASCII; what is left must fit
  // the range std::tolower accepts.
  if (code < 0 || code > 127) return {};
  const int c = std::tolower(code);
  if (c == 'g' || c == 'j' || c == 'k') return {Command::kModuleKey, static_cast<char>(std::toupper(c))};
  for (const auto &k : kKeys)
    if (k.code == c) return {k.command, 0};
  return {};
}

// panel_lines sets aside rows for four lines; a fifth would push the status bar off the bottom.
std::vector<std::string> key_map_lines() {
  return {
      "g j k  vessel keys   + -  hover level   0  hover cut   c  cockpit/external",
      "w s or arrows  pitch down/up   a d or arrows  bank   z x  yaw left/right",
      "1 2 3  kill rotation, level horizon, hold altitude   t r  time x10 /10",
      "p  pause   q or Ctrl-C  quit",
  };
}

}  // namespace fly
}  // namespace sim
