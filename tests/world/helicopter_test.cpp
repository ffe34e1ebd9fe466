// Whole flights of TavrinClean under the host's physics: the module's own step sets the rotor's
// limits and the drag, the host flies what it set.
#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/pilot_controls.h"
#include "tests/support/host_fixture.h"

namespace test {
namespace {

using sim::Vec3;

const double kFlightThrust = 950000.0;   // TavrinClean's rotor at speed [N]
const double kIsp = 50000.0;             // [m/s]
const int kSpoolFrames = 520;            // past the 500 steps of the spool-up

class HelicopterTest : public HostTest {
 protected:
  void SetUp() override { reset_world(true); }

  // Engine started on the ground and the rotor spooled up to speed. The idling rotor's thrust
  // ended the landed state: the helicopter stands on its springs.
  sim::Vessel *spooled_up() {
    sim::Vessel *v = create("TavrinClean");
    EXPECT_EQ(world->key_event(OAPI_KEY_G, true), 1);
    for (int i = 0; i < kSpoolFrames; ++i) world->step();
    EXPECT_EQ(rotor(*v).max0, kFlightThrust);
    EXPECT_FALSE(v->landed);
    EXPECT_TRUE(sim::points_on_ground(*v));
    return v;
  }
  static sim::Thruster &rotor(const sim::Vessel &v) { return *v.group(THGROUP_HOVER)->thrusters[0]; }
  double weight(const sim::Vessel &v) const { return v.mass() * sim::gravity_at(world->planet.mu, v.pos).norm(); }
  static double climb_rate(const sim::Vessel &v) { return v.vel.dot(v.pos.normalized()); }
};

TEST_F(HelicopterTest, LiftsOffWhenTheRotorOutweighsItAndBurnsThrustOverIsp) {
  sim::Vessel *v = spooled_up();

  // idling on the ground: fuel falls at thrust / 50000 per second
  const double fuel0 = v->propellants[0]->mass;
  const double idle = rotor(*v).level;
  EXPECT_EQ(idle, 0.01);
  for (int i = 0; i < 600; ++i) world->step();
  EXPECT_FALSE(v->landed) << "a running engine never lets it become landed";
  EXPECT_TRUE(sim::points_on_ground(*v));
  EXPECT_NEAR(fuel0 - v->propellants[0]->mass, idle * kFlightThrust / kIsp * 10.0, 1e-6);

  // the springs unload as the rotor takes the weight; the last point leaves the ground when the
  // rotor carries it all, a little later for the springs' lag behind the rising level
  sim::hold_hover_key(*v, +1);
  double liftoff = -1.0, w = 0.0;
  for (int i = 0; i < 600 && liftoff < 0; ++i) {
    w = weight(*v);
    const double level = rotor(*v).level;
    world->step();
    if (!sim::points_on_ground(*v)) liftoff = level;
  }
  EXPECT_NEAR(liftoff, 1.02 * w / kFlightThrust, 0.03 * w / kFlightThrust);
  for (int i = 0; i < 120; ++i) world->step();
  EXPECT_GT(climb_rate(*v), 0.0);
  EXPECT_FALSE(sim::touches_ground(*v));
}

// The module answers an overspeed with drag coefficients of 999 through SetCW and no rotor thrust.
// The helicopter has airfoils, so the drag coefficients do nothing: a twin whose coefficients are
// put back after every step flies the very same path.
TEST_F(HelicopterTest, OverspeedDrag999HasNoEffectOnTheHelicopter) {
  for (double warp : {1.0, 10.0}) {
    SCOPED_TRACE(warp);
    Vec3 end[2];
    for (int twin = 0; twin < 2; ++twin) {
      reset_world(true);
      sim::Vessel *v = spooled_up();
      world->set_time_accel(warp);
      sim::place_in_flight(*v, 0, 0, 2000.0, 0, -0.3, 0, Vec3(0, 0, 160));
      world->step();
      EXPECT_EQ(v->cw[0], 999.0);
      EXPECT_EQ(rotor(*v).max0, 0.0);
      // in the air: the dead rotor lets it fall, and what the ground does to it is not the point
      for (int i = 0; i < 300 && !sim::touches_ground(*v); ++i) {
        if (twin == 1) std::fill(std::begin(v->cw), std::end(v->cw), 0.3);
        world->step();
        ASSERT_TRUE(v->pos.allFinite() && v->omega.allFinite()) << i;
      }
      end[twin] = v->pos;
    }
    EXPECT_EQ(end[0], end[1]);
  }
}

TEST_F(HelicopterTest, AboveTenThousandMetresTheRotorGivesNoThrust) {
  sim::Vessel *v = spooled_up();
  sim::place_in_flight(*v, 0, 0, 10500.0, 0, 0, 0, Vec3::Zero());
  rotor(*v).level = 1.0;
  for (int i = 0; i < 60; ++i) world->step();
  EXPECT_EQ(rotor(*v).max0, 0.0);
  EXPECT_LT(climb_rate(*v), 0.0);
}

TEST_F(HelicopterTest, HoldAltitudeAndLevelHorizonHoldA500MetreHover) {
  sim::Vessel *v = spooled_up();
  sim::place_in_flight(*v, 0, 0, 500.0, 0, 0.2, -0.3, Vec3::Zero());
  rotor(*v).level = weight(*v) / kFlightThrust;
  sim::engage_navmode(*v, NAVMODE_HOLDALT);
  sim::engage_navmode(*v, NAVMODE_HLEVEL);
  double lo = 500.0, hi = 500.0;
  for (int i = 0; i < 60 * 60; ++i) {
    world->step();
    lo = std::min(lo, sim::altitude(*v));
    hi = std::max(hi, sim::altitude(*v));
  }
  EXPECT_GT(lo, 499.0);
  EXPECT_LT(hi, 501.0);
  EXPECT_LT(std::abs(sim::pitch(*v)), 0.01);
  EXPECT_LT(std::abs(sim::bank(*v)), 0.01);
  EXPECT_EQ(rotor(*v).max0, kFlightThrust);
}

}  // namespace
}  // namespace test
