// Thrusters: pressure-dependent thrust, propellant flow at the vacuum thrust, empty resources and
// group levels.
#include <cmath>

#include "sim/world/atmosphere.h"
#include "sim/world/thrust.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

struct ShareCase {
  const char *name;
  double isp0, isp_ref, p;
  double share;
};

// s = max(0, 1 - p (isp0 - isp_ref) / (p_ref isp0)) with a reference specific impulse, else 1.
TEST(PressureShare, FallsLinearlyWithPressureToZeroWithAReferenceIsp) {
  for (const ShareCase &c : {ShareCase{"no reference isp", 3000, 0, 101400, 1.0},
                             ShareCase{"vacuum", 3000, 2000, 0, 1.0},
                             ShareCase{"reference pressure", 3000, 2000, 101400, 2.0 / 3.0},
                             ShareCase{"half of it", 3000, 2000, 50700, 5.0 / 6.0},
                             ShareCase{"far above it", 3000, 2000, 1e6, 0.0}}) {
    SCOPED_TRACE(c.name);
    sim::Thruster t;
    t.isp0 = c.isp0;
    t.isp_ref = c.isp_ref;
    t.p_ref = 101400;
    EXPECT_NEAR(sim::pressure_share(t, c.p), c.share, 1e-12);
  }
}

class ThrustTest : public FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    v = bare();
    api(v).SetEmptyMass(1000.0);
    api(v).SetRotDrag(_V(0, 0, 0));
    fuel = api(v).CreatePropellantResource(100.0, -1.0, 0.8);
  }
  // one frame at an altitude, at rest; returns the velocity change beyond free fall
  Vec3 push(double alt) {
    sim::place_in_flight(*v, 0, 0, alt, 0, 0, 0, Vec3::Zero());
    const Vec3 g = free_fall(*v);
    world->step();
    return v->rot.transpose() * (v->vel - g * world->step_length());
  }
  sim::Vessel *v = nullptr;
  PROPELLANT_HANDLE fuel = nullptr;
};

// At sea level a thruster with a reference isp gives less thrust, yet burns as in vacuum.
TEST_F(ThrustTest, ThrustFollowsThePressureAndPropellantFlowsAtVacuumThrust) {
  THRUSTER_HANDLE th = api(v).CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 4000.0, fuel, 2000.0, 1000.0, 101400.0);
  api(v).SetThrusterLevel(th, 0.5);
  const double dt = world->step_length();
  for (double alt : {200000.0, 100.0}) {
    SCOPED_TRACE(alt);
    const double p = sim::atmosphere(alt).pressure;
    const double fuel0 = api(v).GetFuelMass();
    const Vec3 dv = push(alt);
    // the frame is flown at the mass the last frame's update left, before this frame's burn
    const double mass = 1000.0 + fuel0;
    EXPECT_NEAR(fuel0 - api(v).GetFuelMass(), 0.5 * 4000.0 / (0.8 * 2000.0) * dt, 1e-12);
    EXPECT_NEAR(dv.z(), 0.5 * 4000.0 * (1.0 - p * 1000.0 / (101400.0 * 2000.0)) / mass * dt, 1e-9);
  }
}

TEST_F(ThrustTest, AThrusterOnAnEmptyResourceGetsLevelZero) {
  PROPELLANT_HANDLE empty = api(v).CreatePropellantResource(10.0, 0.0, 1.0);
  THRUSTER_HANDLE dry = api(v).CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1000.0, empty, 2000.0, 0.0, 101400.0);
  THRUSTER_HANDLE wet = api(v).CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 1000.0, fuel, 2000.0, 0.0, 101400.0);
  // an idle one is passed over, but a level of -0 (written on the record) still becomes +0
  THRUSTER_HANDLE idle = api(v).CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 1000.0, empty, 2000.0, 0.0, 101400.0);
  static_cast<sim::Thruster *>(idle)->level = -0.0;
  api(v).SetThrusterLevel(dry, 0.7);
  api(v).SetThrusterLevel(wet, 0.7);
  const Vec3 dv = push(200000.0);
  EXPECT_EQ(api(v).GetThrusterLevel(dry), 0.0);
  EXPECT_FALSE(std::signbit(api(v).GetThrusterLevel(idle)));
  EXPECT_EQ(api(v).GetThrusterLevel(wet), 0.7);
  EXPECT_NEAR(dv.z(), 0.0, 1e-12);
  EXPECT_GT(dv.y(), 0.0);
}

TEST_F(ThrustTest, AGroupReadsAsTheMeanOfItsMembersLevels) {
  THRUSTER_HANDLE th[3];
  for (THRUSTER_HANDLE &t : th) t = api(v).CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 10.0, fuel, 2000.0, 0.0, 101400.0);
  api(v).CreateThrusterGroup(th, 3, THGROUP_HOVER);
  api(v).SetThrusterLevel(th[0], 0.2);
  api(v).SetThrusterLevel(th[1], 0.6);
  api(v).SetThrusterLevel(th[2], 1.0);
  EXPECT_NEAR(sim::group_level(*v->group(THGROUP_HOVER)), 0.6, 1e-12);
}

}  // namespace
}  // namespace test
