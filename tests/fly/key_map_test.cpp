// Keys of a plain terminal and what they ask for.
#include <gtest/gtest.h>

#include "sim/cli/fly/key_map.h"

namespace {

using sim::fly::Command;
using sim::fly::key_press;

// Each row of one table goes through key_press, and both the command and the module key of the
// answer are compared. The arrow codes are passed in with every call, so the test picks its own
// values outside the char range and needs no terminal: 1001 must give kPitchDown, as 'w' does.
const sim::fly::ArrowCodes kArrows{1001, 1002, 1003, 1004};

// Letter case does not matter: 'g' and 'G' both give module key 'G'. A code without a meaning, -1
// included, gives kNone.
TEST(KeyMap, LettersDigitsAndArrowsMapToCommands) {
  const struct {
    int code;
    Command command;
    char module_key;
  } cases[] = {
      {'g', Command::kModuleKey, 'G'}, {'G', Command::kModuleKey, 'G'}, {'j', Command::kModuleKey, 'J'},
      {'K', Command::kModuleKey, 'K'}, {'+', Command::kHoverUp, 0},     {'=', Command::kHoverUp, 0},
      {'-', Command::kHoverDown, 0},   {'0', Command::kHoverCut, 0},    {'w', Command::kPitchDown, 0},
      {'S', Command::kPitchUp, 0},     {'a', Command::kBankLeft, 0},    {'d', Command::kBankRight, 0},
      {'z', Command::kYawLeft, 0},     {'x', Command::kYawRight, 0},    {'1', Command::kKillRotation, 0},
      {'2', Command::kLevelHorizon, 0}, {'3', Command::kHoldAltitude, 0}, {'c', Command::kCamera, 0},
      {'t', Command::kTimeFaster, 0},  {'r', Command::kTimeSlower, 0},  {'p', Command::kPause, 0},
      {' ', Command::kPause, 0},       {'q', Command::kQuit, 0},        {1001, Command::kPitchDown, 0},
      {1002, Command::kPitchUp, 0},    {1003, Command::kBankLeft, 0},   {1004, Command::kBankRight, 0},
      {'y', Command::kNone, 0},        {'\n', Command::kNone, 0},       {-1, Command::kNone, 0},
      {0x1B, Command::kNone, 0},       {300, Command::kNone, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    const auto k = key_press(c.code, kArrows);
    EXPECT_EQ(k.command, c.command);
    // Every row but the kModuleKey ones expects 0 here.
    EXPECT_EQ(k.module_key, c.module_key);
  }
}

}  // namespace
