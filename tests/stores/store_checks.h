// Checks shared by the store tests: a released store starts as a free-flying copy of the
// helicopter's status, moved to its station.
#pragma once

#include <gtest/gtest.h>

#include "sim/world/vessel.h"

namespace test {

const double kReleasePitchRate = -0.02;   // [rad/s]

inline void expect_released_from(const sim::Vessel &store, const sim::Vessel &heli, const sim::Vec3 &station) {
  EXPECT_FALSE(store.landed);
  const sim::Vec3 at = heli.pos + heli.rot * station;
  EXPECT_LT((store.pos - at).norm(), 1e-6);
  EXPECT_EQ(store.vel, heli.vel) << "no separation velocity";
  EXPECT_LT((store.rot - heli.rot).norm(), 1e-12);
  EXPECT_EQ(store.omega.x(), kReleasePitchRate);
  EXPECT_EQ(store.omega.y(), heli.omega.y());
  EXPECT_EQ(store.omega.z(), heli.omega.z());
}

}  // namespace test
