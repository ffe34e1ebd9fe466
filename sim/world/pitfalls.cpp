/*
 * Passes warnings to the world's log through two filters: a bit per pitfall on the vessel, then a
 * set of pitfall and class pairs shared by the world. Body-model calls and airfoils may come in
 * either order, so each note function looks for the trace of the other.
 */
#include "sim/world/pitfalls.h"

#include <string>

#include "sim/modules/vessel_class.h"
#include "sim/world/world.h"

namespace sim {
namespace {

std::string what(Pitfall p, const char *call) {
  const std::string c = call;
  switch (p) {
    case Pitfall::kCreatedInPostStep:
      return "vessel " + c +
             " created inside clbkPostStep: the simulator places it from the state before the step, far behind its creator, "
             "without its attitude and spin; create it in clbkPreStep";
    case Pitfall::kBodyAeroWithAirfoils:
      return c + " on a vessel with airfoils: no effect in the simulator, which flies such a vessel on its "
                 "airfoils alone (SetCW, SetPitchMomentScale, SetBankMomentScale and SetTrimScale alike)";
    case Pitfall::kBankMomentScale:
      return "Obsolete API function used: " + c + " sets the yaw moment scale, not a bank moment";
    case Pitfall::kTouchdownBeforeMass:
      return c + " before SetEmptyMass: the simulator sizes the ground springs from the empty mass "
                 "at that moment (1e6 N/m while it is the default 1000 kg)";
  }
  return c;
}

}  // namespace

void warn_pitfall(Vessel &v, Pitfall p, const char *call) {
  // The enum value is the bit's place: kBankMomentScale is 2, so its bit is 4.
  const unsigned bit = 1u << static_cast<unsigned>(p);
  if (v.pitfalls.warned & bit) return;
  v.pitfalls.warned |= bit;
  // A vessel without a class counts under its own name.
  const std::string cls = v.cls ? v.cls->name : v.name;
  if (!v.world.pitfalls_written.insert(std::to_string(static_cast<int>(p)) + ":" + cls).second) return;
  v.world.write_log("pitfall: " + cls + ": " + what(p, call));
}

void note_body_aero_call(Vessel &v, const char *call) {
  // Only the first call is kept, and as a pointer, so its text must live until the first airfoil
  // is created.
  if (!v.airfoils.empty()) warn_pitfall(v, Pitfall::kBodyAeroWithAirfoils, call);
  else if (!v.pitfalls.body_aero_call) v.pitfalls.body_aero_call = call;
}

void note_airfoil(Vessel &v) {
  if (v.pitfalls.body_aero_call) warn_pitfall(v, Pitfall::kBodyAeroWithAirfoils, v.pitfalls.body_aero_call);
}

}  // namespace sim
