#include "sim/world/kept_figures.h"

#include "sim/world/kept_queries.h"

namespace sim {

double kept_airspeed_of(const Vessel &v) { return kept_airspeed(v); }

}  // namespace sim
