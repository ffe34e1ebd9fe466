// The flight-state queries of kinematics.h that the vessel interface answers, each kept for the
// motion it was worked out from (kept_answers.h). The known case is inline: it is one comparison.
#pragma once

#include "sim/world/kept_answers.h"
#include "sim/world/vessel.h"

namespace sim {

// Works out one answer for the vessel's present motion, keeps it and returns it.
__attribute__((visibility("hidden"))) double work_out(const Vessel &v, Answer which);
// Stops the program when a kept answer is not the one the motion gives now.
__attribute__((visibility("hidden"))) void check_kept(const Vessel &v, Answer which, double kept);

inline double kept(const Vessel &v, Answer which, double KeptAnswers::*slot) {
  const KeptAnswers &a = v.answers;
  if (a.generation == v.motion_generation && (a.known & static_cast<unsigned>(which))) {
#ifdef TAVRIN_CHECK_KEPT_ANSWERS
    check_kept(v, which, a.*slot);
#endif
    return a.*slot;
  }
  return work_out(v, which);
}

inline double kept_airspeed(const Vessel &v) { return kept(v, Answer::kAirspeed, &KeptAnswers::airspeed); }
inline double kept_altitude(const Vessel &v) { return kept(v, Answer::kAltitude, &KeptAnswers::altitude); }
inline double kept_pitch(const Vessel &v) { return kept(v, Answer::kPitch, &KeptAnswers::pitch); }
inline double kept_bank(const Vessel &v) { return kept(v, Answer::kBank, &KeptAnswers::bank); }
inline double kept_angle_of_attack(const Vessel &v) {
  return kept(v, Answer::kAngleOfAttack, &KeptAnswers::angle_of_attack);
}
inline double kept_heading(const Vessel &v) { return kept(v, Answer::kHeading, &KeptAnswers::heading); }
// The airspeed vector in the vessel frame [m/s], kept with the airspeed (its length).
inline const Vec3 &kept_airspeed_vector(const Vessel &v) {
  kept_airspeed(v);
  return v.answers.air;
}

inline double kept_longitude(const Vessel &v) { return kept(v, Answer::kLongitude, &KeptAnswers::longitude); }
inline double kept_latitude(const Vessel &v) { return kept(v, Answer::kLatitude, &KeptAnswers::latitude); }

// The kept answers a record of the flight reads, in one call from outside the host library: the
// telemetry row is taken from the motion the next step's module and autopilots read, so whoever
// asks first works each answer out for all. The angle of attack is 0 without airflow. Asked
// first for a motion, the angles from the local vertical (pitch, bank, heading, longitude and
// latitude) are worked out together from one vertical: the same numbers as one at a time.
struct KeptFlight {
  double altitude, airspeed, angle_of_attack, pitch, bank, heading;   // [m], [m/s], [rad]
  double longitude, latitude;                                         // [rad]
};
KeptFlight kept_flight(const Vessel &v);

}  // namespace sim
