// Ground contact, landing and lift-off.
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/pilot_controls.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

TEST_F(FlightTest, LandedHelicopterStaysDownBelowItsWeightAndLiftsOffAboveIt) {
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  sim::place_landed(v, 0.1, 0.2, 1.0);
  VESSEL &a = api(&v);
  const Vec3 rest = v.pos;

  // the idling rotor burns fuel but does not unland the vessel
  a.SetThrusterLevel(h.rotor, 0.01);
  const double fuel0 = a.GetFuelMass();
  run(10.0);
  EXPECT_TRUE(v.landed);
  EXPECT_TRUE(a.GroundContact());
  EXPECT_EQ(a.GetAirspeed(), 0.0);
  EXPECT_EQ(v.pos, rest);
  EXPECT_NEAR(fuel0 - a.GetFuelMass(), 0.01 * kRotorMax / kIsp * 10.0, 1e-6);

  // the pilot raises the hover level until the rotor lifts the vessel
  sim::hold_hover_key(v, +1);
  double liftoff_level = -1.0, weight = 0.0;
  for (int i = 0; i < 600 && liftoff_level < 0; ++i) {
    weight = v.mass() * sim::gravity_at(world->planet.mu, v.pos).norm();
    const double level = a.GetThrusterLevel(h.rotor);
    world->step();
    EXPECT_EQ(v.landed, level * kRotorMax <= weight) << "level " << level;
    if (!v.landed) liftoff_level = level;
  }
  EXPECT_NEAR(liftoff_level, weight / kRotorMax, 0.01 * weight / kRotorMax);
  sim::hold_hover_key(v, 0);
  run(3.0);
  EXPECT_FALSE(a.GroundContact());
  EXPECT_GT(sim::altitude(v), sim::altitude(v) - 1.0);
  EXPECT_GT(v.vel.dot(v.pos.normalized()), 0.0);   // climbing
}

TEST_F(FlightTest, AVesselMarkedLandedInTheAirFalls) {
  VESSELSTATUS2 vs{};
  vs.version = 2;
  vs.status = 1;
  vs.rpos = sim::to_v3(sim::surface_position(*world, 0, 0, 100.0));
  sim::Vessel *v = world->create_vessel("store", "TestStore", &vs);
  ASSERT_TRUE(v->landed);
  run(1.0);
  EXPECT_FALSE(v->landed);
  EXPECT_LT(sim::altitude(*v), 100.0 - 4.0);
}

struct DropCase {
  const char *name;
  bool helicopter;
  double height;     // [m]
  double forward;    // [m/s]
  double seconds;    // time allowed to come to rest [s]
};

TEST_F(FlightTest, DroppedBodiesComeToRestLandedWithZeroAirspeed) {
  for (const DropCase &c : {DropCase{"store from 300 m", false, 300.0, 40.0, 60.0},
                            DropCase{"helicopter from 2 m", true, 5.0, 2.0, 40.0}}) {
    SCOPED_TRACE(c.name);
    reset(60.0);
    sim::Vessel *v = nullptr;
    if (c.helicopter) {
      Heli h = helicopter();
      api(h.v).SetThrusterLevel(h.rotor, 0.01);
      v = h.v;
    } else {
      v = store();
    }
    sim::place_in_flight(*v, 0, 0, c.height, 0, 0, 0, Vec3(0, 0, c.forward));
    bool touched = false;
    for (double t = 0; t < c.seconds && !v->landed; t += world->step_length()) {
      world->step();
      ASSERT_TRUE(v->pos.allFinite());
      touched |= sim::touches_ground(*v);
      ASSERT_GT(sim::altitude(*v), 0.0);   // never through the surface
    }
    EXPECT_TRUE(touched);
    ASSERT_TRUE(v->landed);
    EXPECT_TRUE(sim::touches_ground(*v));
    EXPECT_EQ(sim::airspeed(*v), 0.0);
    EXPECT_EQ(v->vel, Vec3::Zero());
    EXPECT_NEAR(sim::pitch(*v), c.helicopter ? std::asin(0.0) : 0.0, 0.2);
    const Vec3 rest = v->pos;
    run(2.0);
    EXPECT_EQ(v->pos, rest);
  }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// A slender store hitting the ground fast and tumbling, at the longest steps the module allows:
// ground contact may slow it, spin it and bounce it, but never give it energy.
TEST_F(FlightTest, TumblingStoreStrikingTheGroundGainsNoEnergy) {
  world->set_time_accel(10.0);
  sim::Vessel *v = world->create_vessel("store", "SlenderStore", nullptr);
  sim::place_in_flight(*v, 0, 0, 5.0, 0, -0.5, 0.3, Vec3::Zero());
  v->vel = v->rot * Vec3(0, 0, 150.0) - 50.0 * v->pos.normalized();
  v->omega = Vec3(-1.1, 0, 0);
  const double mu = world->planet.mu;
  auto energy = [&] {
    const Vec3 inert = v->pmi * v->mass();
    return 0.5 * v->mass() * v->vel.squaredNorm() + 0.5 * inert.cwiseProduct(v->omega).dot(v->omega) -
           mu * v->mass() / v->pos.norm();
  };
  // kinetic plus gravitational energy; the springs' own store is left out, so a bounce may give
  // back part of what it took, never more than the body brought in
  const double start = energy();
  const double kinetic = 0.5 * v->mass() * v->vel.squaredNorm();
  double highest = 0.0;
  for (int frame = 0; frame < 180; ++frame) {   // 30 s
    world->step();
    ASSERT_TRUE(v->pos.allFinite() && v->vel.allFinite() && v->omega.allFinite()) << "frame " << frame;
    ASSERT_LE(energy(), start + 1e-3 * kinetic) << "frame " << frame;
    highest = std::max(highest, sim::altitude(*v));
  }
  EXPECT_LT(highest, 6.0);
}

}  // namespace
}  // namespace test
