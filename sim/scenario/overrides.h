// Changes to a scenario's initial state given on the command line, "<vessel>.<field>=<value>",
// applied to the scenario as read, before any vessel exists:
//   fuel      fill of every propellant resource, 0..1 (replaces FUEL and PRPLEVEL)
//   altitude  [m] above the surface over the ship's POS; above 0 puts a landed ship in free
//             flight (level, at rest), 0 lands it
//   airspeed  [m/s] along the ship's velocity (forward if it has none); needs a ship in flight
//   heading   [deg] of a ship placed by POS
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/scenario/scenario.h"

namespace sim {
namespace scenario {

// An override that does not read or does not fit the scenario; the message quotes it.
struct OverrideError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Override {
  std::string text;     // as given, for messages
  std::string vessel, field;
  double value = 0;
};

// Reads "<vessel>.<field>=<value>"; the vessel name may itself hold dots. Throws OverrideError.
Override parse_override(const std::string &text);

// Applies every override, altitudes first so that an airspeed finds its ship in flight whatever
// the order given. Throws OverrideError.
void apply_overrides(Scenario &s, const std::vector<Override> &overrides);

}  // namespace scenario
}  // namespace sim
