// Answers to the flight-state queries a module makes several times a frame (its step asks the
// airspeed four times and the bank twice), kept for the motion they were worked out from.
//
// A vessel's motion (position, velocity, orientation, angular velocity, landed flag) has a
// generation that every write of it moves on (Vessel::motion_changed). An answer is kept with
// the generation it came from and given again only while that generation holds, so a query
// costs one comparison once its answer is known. Each answer is worked out by the very function
// the host uses elsewhere, so a kept answer is bit for bit the one a fresh query would give.
//
// Built with TAVRIN_CHECK_KEPT_ANSWERS (the sanitizer build), every kept answer is also worked
// out afresh and compared: a write of the motion that does not move the generation on stops the
// program, naming the answer, instead of giving a stale value.
#pragma once

#include "sim/world/math.h"

namespace sim {

enum class Answer : unsigned {
  kAirspeed = 1u << 0,   // the airspeed vector and its length
  kAltitude = 1u << 1,
  kPitch = 1u << 2,
  kBank = 1u << 3,
  kAngleOfAttack = 1u << 4,
  kHeading = 1u << 5,
  kLongitude = 1u << 6,   // of the point below the vessel
  kLatitude = 1u << 7,
};

struct KeptAnswers {
  unsigned long generation = 0;   // the motion generation the answers below belong to
  unsigned known = 0;             // the Answer bits filled for it
  Vec3 air = Vec3::Zero();        // airspeed vector, vessel frame [m/s]
  double airspeed = 0.0;          // [m/s]
  double altitude = 0.0;          // [m]
  double pitch = 0.0, bank = 0.0, angle_of_attack = 0.0, heading = 0.0;   // [rad]
  double longitude = 0.0, latitude = 0.0;                                 // [rad]
};

}  // namespace sim
