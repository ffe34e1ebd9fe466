// The landed state: a vessel resting on the ground with no engine running is frozen in its pose,
// with no air loads and airspeed exactly 0, until a thruster with propellant runs.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

const double kLandedStillTime = 5.0;   // still for longer than this, a vessel is landed [s]
const double kStillSample = 0.1;       // the stillness is judged over intervals this long at least [s]
const double kStillMotion = 1e-4;      // squared position change per second counted as still [m^2/s]
const double kStillTurn = 1e-4;        // attitude change counted as still [rad/s]

// True while a thruster with propellant gives thrust (a level above 0 and a maximum above 0):
// any force of its own, however small against the weight, ends the landed state. A stopped
// engine left at its idle level with no maximum gives none.
bool fuelled_thruster_running(const Vessel &v);

// For a landed vessel at the start of a step: keeps it frozen and returns true, or ends the
// landed state (release) and returns false. A vessel marked landed away from the ground is free
// at once. What it changes it first hands to the world's keep_motion.
bool settle_landed(Vessel &v);
// The same for any vessel (false for one in flight). Most vessels in a crowd are either in flight
// or resting with nothing that could lift them, found so without a call.
inline bool stays_landed(Vessel &v) {
  if (!v.landed) return false;
  if (v.thrusters.empty() && v.rest_generation == v.motion_generation) return true;
  return settle_landed(v);
}

// Ends the landed state: no turn, and the springs carry the weight again.
void release(Vessel &v);

// After a step: samples the vessel's stillness and lands it once it has been still, on the ground
// and without a running thruster for long enough. Its pose stays exactly as it is.
void check_landing(Vessel &v, double dt);

// Forgets the stillness seen so far (a vessel placed anew).
void restart_landing_check(Vessel &v);

}  // namespace sim
