// Kept answers (kept_answers.h) for the program's own records, which live outside the host
// library. The flight recorder asks after a step; for a module's vessel the answer it works out
// is kept for the motion the next step's module and autopilots read, so the airspeed of a frame
// is worked out once. Nothing asks again for any other vessel: its answer is worked out without
// being kept, which spares a crowd of stores writing a part of each record the step never reads.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

double airspeed_for_record(const Vessel &v);   // airspeed(v) bit for bit [m/s]

}  // namespace sim
