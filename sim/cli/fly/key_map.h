// The pilot's keys on a plain terminal: letters, digits and the arrow keys, no numeric keypad.
// Terminals report presses and repeats, never releases.
#pragma once

#include <string>
#include <vector>

namespace sim {
namespace fly {

enum class Command {
  kNone,
  kModuleKey,        // G, J or K, passed to the vessel as a buffered key event
  kHoverUp,
  kHoverDown,
  kHoverCut,
  kPitchUp,
  kPitchDown,
  kBankLeft,
  kBankRight,
  kYawLeft,
  kYawRight,
  kKillRotation,
  kLevelHorizon,
  kHoldAltitude,
  kCamera,
  kTimeFaster,
  kTimeSlower,
  kPause,
  kQuit,
};

struct KeyPress {
  Command command = Command::kNone;
  char module_key = 0;   // 'G', 'J' or 'K' with kModuleKey
};

// Codes of the arrow keys as the terminal layer decodes them.
struct ArrowCodes {
  int up, down, left, right;
};

// What a key code read from the terminal means; kNone for keys without a meaning.
KeyPress key_press(int code, const ArrowCodes &arrows);

// The key map as the display and the README show it, one short line each.
std::vector<std::string> key_map_lines();

}  // namespace fly
}  // namespace sim
