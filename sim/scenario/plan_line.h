// One flight-plan line: a trigger, then an action, then an optional "@vessel" it applies to.
//
//   AT <t> | AFTER <dt> | WHEN ALT|AIRSPEED|VSPEED|TIME <|<=|>|>= <value>
//        | WHEN CONTACT | WHEN LANDED | WHEN AIRBORNE | WHEN EXISTS <vessel>
//        | WHEN ROTOR READY | WHEN ENGINE ON|OFF
//   KEY <letter or 0xNN> | HOVER <level> [OVER <s>] | CLIMB <m/s> | PITCH|YAW|BANK|ELEVATOR <-1..1> FOR <s>
//        | NAVMODE ON|OFF KILLROT|HLEVEL|HOLDALT | NAVMODE ON HOLDALT <m>
//        | CAMERA COCKPIT|EXTERNAL | TIMEACC <x> | END
#pragma once

#include <string>

#include "sim/scenario/scenario.h"
#include "sim/scenario/tokens.h"

namespace sim {
namespace scenario {

Action parse_plan_line(const Tokens &t);

// Keyboard scan code of a letter key (A..Z), 0 for anything else.
DWORD key_code(char letter);
// "G" for 0x22, "0x58" for codes without a letter.
std::string key_name(DWORD code);
// Navigation mode number of KILLROT, HLEVEL, HOLDALT (and the other host modes), 0 if unknown.
int navmode_number(const std::string &name);
std::string navmode_name(int mode);

}  // namespace scenario
}  // namespace sim
