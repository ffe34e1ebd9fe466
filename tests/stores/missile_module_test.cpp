// The missile's own module: what it sets up, and its motor burning from the first step for its
// burn time, after which the missile flies on as a passive body.
#include <gtest/gtest.h>

#include "sim/world/kinematics.h"
#include "sim/world/world.h"
#include "tests/support/host_fixture.h"

namespace {

const double kBurnTime = 5.0 * 2200.0 / 4000.0;   // propellant x Isp / thrust [s]

TEST(MissileModule, SetsUpABodyWithAMotorAndContactPointsAllRound) {
  sim::World w(test::world_settings());
  const sim::Vessel *m = w.create_vessel("m", "Ombrel\\Stryvel-Hellfire1", nullptr);
  ASSERT_NE(m->iface, nullptr);
  EXPECT_EQ(m->empty_mass, 40.0);
  EXPECT_EQ(m->mass(), 45.0);
  EXPECT_EQ(m->pmi, sim::Vec3(0.21, 0.21, 0.004));
  ASSERT_EQ(m->thrusters.size(), 1u);
  EXPECT_EQ(m->thrusters[0]->dir, sim::Vec3(0, 0, 1));
  EXPECT_EQ(m->thrusters[0]->level, 0.0) << "not lit before its first step";
  ASSERT_NE(m->group(THGROUP_MAIN), nullptr);
  EXPECT_EQ(m->contact.size(), 14u);
  // points on every side: above and below, left and right, ahead and behind its centre
  for (int axis = 0; axis < 3; ++axis) {
    double low = 0, high = 0;
    for (const auto &p : m->contact) {
      low = std::min(low, p.pos[axis]);
      high = std::max(high, p.pos[axis]);
    }
    EXPECT_LT(low, 0.0) << axis;
    EXPECT_GT(high, 0.0) << axis;
  }
  ASSERT_EQ(m->meshes.size(), 1u) << "its class file's mesh";
  EXPECT_EQ(m->meshes[0].mesh->name, "Ombrel\\Stryvel-Hellfire1");
}

TEST(MissileModule, BurnsFromItsFirstStepForItsBurnTimeThenFliesPassive) {
  sim::World w(test::world_settings());
  sim::Vessel *m = w.create_vessel("m", "Ombrel\\Stryvel-Hellfire1", nullptr);
  sim::place_in_flight(*m, 0, 0, 1000.0, 0, 0, 0, sim::Vec3(0, 0, 50.0));
  w.step();
  EXPECT_EQ(m->thrusters[0]->level, 1.0) << "lit on its first step";
  double burnt_out_at = -1;
  for (int frame = 0; frame < 6 * 60 && burnt_out_at < 0; ++frame) {
    w.step();
    if (m->thrusters[0]->level == 0.0) burnt_out_at = w.simt;
  }
  EXPECT_NEAR(burnt_out_at, kBurnTime, 2.0 / 60.0) << "set back to zero the step after its fuel ran out";
  EXPECT_EQ(m->mass(), 40.0);
  EXPECT_GT(sim::airspeed(*m), 150.0) << "4 kN for 2.75 s on 45 kg";
}

}  // namespace
