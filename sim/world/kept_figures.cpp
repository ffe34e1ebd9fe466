/*
 * Gives a vessel with an interface its kept airspeed, others a fresh one.
 */
#include "sim/world/kept_figures.h"

#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"

namespace sim {

double airspeed_for_record(const Vessel &v) { return v.iface ? kept_airspeed(v) : airspeed(v); }

}  // namespace sim
