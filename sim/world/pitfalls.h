// Simulator pitfalls the host notices in what a module does: calls that the simulator takes
// differently from what their names suggest. Each pitfall is written to the world's log once per
// vessel class, the first time a vessel of that class falls into it.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

enum class Pitfall {
  kCreatedInPostStep,       // a vessel created inside clbkPostStep
  kBodyAeroWithAirfoils,    // SetCW, a moment scale or the trim scale on a vessel with airfoils
  kBankMomentScale,         // SetBankMomentScale: obsolete, it sets the yaw moment scale
  kTouchdownBeforeMass,     // touchdown points set while the empty mass is still the default
};

// Writes the pitfall's line for `v`'s class unless written before; `call` names the call that fell
// in (for a vessel created inside clbkPostStep: the new vessel's name).
void warn_pitfall(Vessel &v, Pitfall p, const char *call);

// Set-up calls that shape only vessels without airfoils: warns at once when `v` has airfoils,
// else remembers the call until its first airfoil is created.
void note_body_aero_call(Vessel &v, const char *call);
// A new airfoil: warns about a body-model call made before it.
void note_airfoil(Vessel &v);

}  // namespace sim
