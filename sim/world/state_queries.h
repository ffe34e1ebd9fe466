// Flight-state queries of one vessel kept for the state they were worked out from. In a frame
// the module's step asks the same questions several times (airspeed four times, pitch and bank
// twice) and the telemetry row after it asks them again, of a state that has not moved: each
// answer is worked out once, by the same functions as before, and read back while the state
// and the clock stay as they were.
#pragma once

#include <cmath>

#include "sim/world/math.h"

namespace sim {

class Vessel;

struct StateQueries {
  // the state the answers belong to, compared bit for bit; none yet
  double simt = 0;
  Vec3 pos = Vec3::Constant(NAN), vel, omega;
  Mat3 rot;
  bool landed = false;
  unsigned have = 0;   // which answers below are worked out
  Vec3 air;
  double aoa = 0, pitch = 0, bank = 0, heading = 0, lng = 0, lat = 0;
};

// The same values as airspeed_vector, airspeed, angle_of_attack, pitch, bank, heading,
// and surface_coordinates. (Ground contact is not kept: it also follows the contact points, which
// a module may set between two questions.)
const Vec3 &cached_airspeed_vector(const Vessel &v);
double cached_airspeed(const Vessel &v);
double cached_angle_of_attack(const Vessel &v);
double cached_pitch(const Vessel &v);
double cached_bank(const Vessel &v);
double cached_heading(const Vessel &v);
void cached_surface_coordinates(const Vessel &v, double &lng, double &lat);

}  // namespace sim
