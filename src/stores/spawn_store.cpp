// SpawnStore: a released store becomes a vessel of its own.
#include <cstring>

#include "vessel/tavrin.h"

namespace {
const int kStatusVersion = 2;
const int kFreeFlight = 0;
const double kReleasePitchRate = -0.02;   // x angular velocity given to every store [rad/s]
}  // namespace

// The store starts from this vessel's status: same velocity, orientation and rates, placed at
// `offset` (vessel frame [m]), in free flight, pitching slightly away.
void Tavrin::SpawnStore(const char *name, const char *classname, const VECTOR3 &offset) {
  VESSELSTATUS2 vs;
  std::memset(&vs, 0, sizeof vs);
  vs.version = kStatusVersion;
  GetStatusEx(&vs);
  Local2Rel(offset, vs.rpos);
  vs.status = kFreeFlight;
  vs.vrot.x = kReleasePitchRate;
  oapiCreateVesselEx(name, classname, &vs);
}
