/*
 * Fills and checks the store of flight-state answers that each vessel carries. A query that misses
 * in the inline kept() comes to work_out(), which drops the answers of an older motion, computes
 * the one asked for and sets its bit. kept_flight() fills the angles from the local vertical in
 * one go, then reads the whole row. In the checked build, check_kept() compares what is handed out
 * with a value that bypasses the store.
 */
#include "sim/world/kept_queries.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/world/kinematics.h"

namespace sim {
namespace {

// The answers of an older motion are dropped as a whole.
KeptAnswers &for_present_motion(const Vessel &v) {
  // A query writes here although it takes a const Vessel, so reading a vessel's state also changes
  // its store.
  KeptAnswers &a = v.answers;
  if (a.generation != v.motion_generation) {
    a.generation = v.motion_generation;
    // The old numbers stay in their fields; a cleared bit is what marks them as not to be read.
    a.known = 0;
  }
  return a;
}

const Vec3 &air(const Vessel &v, KeptAnswers &a) {
  if (!(a.known & static_cast<unsigned>(Answer::kAirspeed))) {
    a.air = airspeed_vector(v);
    // The same norm of the same vector that airspeed() takes, so the kept length matches it bit
    // for bit.
    a.airspeed = a.air.norm();
    a.known |= static_cast<unsigned>(Answer::kAirspeed);
  }
  return a.air;
}

// Goes straight to the kinematics functions and never through the store, otherwise a stale answer
// would be compared with itself.
double fresh(const Vessel &v, Answer which) {
  switch (which) {
    case Answer::kAirspeed: return airspeed(v);
    case Answer::kAltitude: return altitude(v);
    case Answer::kPitch: return pitch(v);
    case Answer::kBank: return bank(v);
    case Answer::kAngleOfAttack: return angle_of_attack(v);
    case Answer::kHeading: return heading(v);
    case Answer::kLongitude:
    case Answer::kLatitude: {
      double lng = 0.0, lat = 0.0;
      surface_coordinates(v, lng, lat);
      return which == Answer::kLongitude ? lng : lat;
    }
  }
  return 0.0;
}

const char *answer_name(Answer which) {
  switch (which) {
    case Answer::kAirspeed: return "airspeed";
    case Answer::kAltitude: return "altitude";
    case Answer::kPitch: return "pitch";
    case Answer::kBank: return "bank";
    case Answer::kAngleOfAttack: return "angle of attack";
    case Answer::kHeading: return "heading";
    case Answer::kLongitude: return "longitude";
    case Answer::kLatitude: return "latitude";
  }
  return "?";
}

}  // namespace

double work_out(const Vessel &v, Answer which) {
  KeptAnswers &a = for_present_motion(v);
  double value = 0.0;
  switch (which) {
    case Answer::kAirspeed:
      // air() sets the airspeed bit itself, so this case can return before the common line below.
      air(v, a);
      return a.airspeed;
    // Starts from the kept airspeed vector, so after an airspeed query just the atan2 is left;
    // asked first, it fills the airspeed as well.
    case Answer::kAngleOfAttack: value = a.angle_of_attack = angle_of_attack(air(v, a)); break;
    case Answer::kAltitude: value = a.altitude = altitude(v); break;
    case Answer::kPitch: value = a.pitch = pitch(v); break;
    case Answer::kBank: value = a.bank = bank(v); break;
    case Answer::kHeading: value = a.heading = heading(v); break;
    case Answer::kLongitude:
    case Answer::kLatitude:
      surface_coordinates(v, a.longitude, a.latitude);
      // One call gives both coordinates, so both bits are set and a query for the other one is
      // then a hit.
      a.known |= static_cast<unsigned>(Answer::kLongitude) | static_cast<unsigned>(Answer::kLatitude);
      return which == Answer::kLongitude ? a.longitude : a.latitude;
  }
  a.known |= static_cast<unsigned>(which);
  return value;
}

namespace {

// The answers from the local vertical, worked out together unless all are known.
void keep_orientation(const Vessel &v) {
  const unsigned kAll = static_cast<unsigned>(Answer::kPitch) | static_cast<unsigned>(Answer::kBank) |
                        static_cast<unsigned>(Answer::kHeading) | static_cast<unsigned>(Answer::kLongitude) |
                        static_cast<unsigned>(Answer::kLatitude);
  KeptAnswers &a = for_present_motion(v);
  if ((a.known & kAll) == kAll) return;
  const Orientation o = orientation(v);
  a.pitch = o.pitch;
  a.bank = o.bank;
  a.heading = o.heading;
  a.longitude = o.lng;
  a.latitude = o.lat;
  a.known |= kAll;
}

// An answer known to be kept for the present motion, read without asking again whether it is
// (the checked build still works it out afresh to compare).
double known(const Vessel &v, [[maybe_unused]] Answer which, double KeptAnswers::*slot) {
#ifdef TAVRIN_CHECK_KEPT_ANSWERS
  check_kept(v, which, v.answers.*slot);
#endif
  return v.answers.*slot;
}

}  // namespace

KeptFlight kept_flight(const Vessel &v) {
  keep_orientation(v);
  KeptFlight f;
  f.altitude = kept_altitude(v);
  f.airspeed = kept_airspeed(v);
  // Without airflow the atan2 of a zero vector could give -0; the test makes it a plain 0.
  f.angle_of_attack = f.airspeed > 0 ? kept_angle_of_attack(v) : 0.0;
  f.pitch = known(v, Answer::kPitch, &KeptAnswers::pitch);
  f.bank = known(v, Answer::kBank, &KeptAnswers::bank);
  f.heading = known(v, Answer::kHeading, &KeptAnswers::heading);
  f.longitude = known(v, Answer::kLongitude, &KeptAnswers::longitude);
  f.latitude = known(v, Answer::kLatitude, &KeptAnswers::latitude);
  return f;
}

void check_kept(const Vessel &v, Answer which, double kept) {
  const double now = fresh(v, which);
  // Compares bits, not values: 0.0 and -0.0 are equal under == but count as different here, and a
  // NaN matches a NaN of the same bits.
  if (std::memcmp(&now, &kept, sizeof now) == 0) return;
  std::fprintf(stderr,
               "vessel '%s': the kept %s (%.17g) is not the present motion's (%.17g): its motion was written "
               "without Vessel::motion_changed()\n",
               v.name.c_str(), answer_name(which), kept, now);
  std::abort();
}

}  // namespace sim
