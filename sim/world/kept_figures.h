// Kept answers (kept_answers.h) for the program's own records, which live outside the host
// library. The flight recorder asks after a step; the answer it works out is kept for the motion
// the next step's module and autopilots read, so the airspeed of a frame is worked out once.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

double kept_airspeed_of(const Vessel &v);   // airspeed(v) bit for bit [m/s]

}  // namespace sim
