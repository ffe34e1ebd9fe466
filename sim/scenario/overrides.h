// Changes to a scenario's initial state given on the command line, "<vessel>.<field>=<value>",
// applied to the scenario as read, before any vessel exists:
//   fuel      fill of every propellant resource, 0..1 (replaces FUEL and PRPLEVEL)
//   altitude  [m] above the surface over the ship's POS; above 0 puts a landed ship in free
//             flight (level, at rest), 0 lands it
//   airspeed  [m/s] along the ship's velocity (forward if it has none); needs a ship in flight
//   heading   [deg] of a ship placed by POS
// and every status line a ship's block may hold, named by its key in either case, the value as
// on the line with commas for blanks, acting as that line added at the end of the block:
//   status=Landed or status=Orbiting (the planet is the host's one), pos=<lng>,<lat>,
//   alt=<m>, attitude=<pitch>,<bank>, rpos=, rvel=, arot=, vrot=<x>,<y>,<z>, prplevel=<i>:<fill>,...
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
  std::string vessel, field;   // field in lower case
  double value = 0;     // the four named fields
  std::string line;     // a status line's field: the line it stands for ("POS 10 -3")
};

// The fields --set takes, for help and suggestions.
const std::vector<std::string> &override_fields();

// Reads "<vessel>.<field>=<value>"; the vessel name may itself hold dots. Throws OverrideError.
Override parse_override(const std::string &text);

// Applies every override, a STATUS first, then altitudes, so that an airspeed finds its ship in flight whatever
// the order given. Throws OverrideError.
void apply_overrides(Scenario &s, const std::vector<Override> &overrides);

}  // namespace scenario
}  // namespace sim
