// Ground contact, the landed state and lift-off.
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/ground_contact.h"
#include "sim/world/landed_state.h"
#include "sim/world/pilot_controls.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

const double kG = 9.8;   // about the surface [m/s^2]

// Stiffness comes from the empty mass as it is when the points are set.
TEST_F(FlightTest, TouchdownStiffnessIsTwentyTimesTheEmptyMassWhenThePointsAreSet) {
  sim::Vessel *early = bare("early");
  VESSEL &e = api(early);
  e.SetTouchdownPoints(_V(0, -1, 2), _V(-1, -1, -1), _V(1, -1, -1));
  e.SetEmptyMass(5000.0);
  EXPECT_EQ(early->touchdown_stiffness, 1e6) << "set while the empty mass was still the default";
  sim::Vessel *late = bare("late");
  VESSEL &l = api(late);
  l.SetEmptyMass(5000.0);
  l.SetTouchdownPoints(_V(0, -1, 2), _V(-1, -1, -1), _V(1, -1, -1));
  EXPECT_EQ(late->touchdown_stiffness, 1e5);
  EXPECT_EQ(store()->touchdown_stiffness, 1e6) << "a class file's points have their own, whatever the mass";
}

// One touchdown point below the surface, the others well above: the loads it gives.
struct PointCase {
  const char *name;
  double depth;        // [m]
  Vec3 velocity;       // of the body, local horizon: east, up, north [m/s]
  double normal;       // expected force along the vertical [N]
  double along;        // expected friction along the wheels (north) [N]
  double across;       // expected friction across them (east) [N]
};

TEST_F(FlightTest, EachPointPushesWithSpringAndDamperAndRubsWithFrictionFromItsDepth) {
  const double m = 2000.0, k = 20.0 * m, c = 0.1 * k, dt = 0.01;
  const auto slow = [](double v) { return std::sqrt(0.1 * v); };
  for (const PointCase &t : {
           PointCase{"at rest", 0.05, Vec3::Zero(), k * 0.05, 0, 0},
           PointCase{"sinking", 0.05, Vec3(0, -0.5, 0), k * 0.05 + c * 0.5, 0, 0},
           PointCase{"rising: pulled down", 0.05, Vec3(0, 4.0, 0), k * 0.05 - c * 4.0, 0, 0},
           // out of the ground a quarter into the sub-step: a quarter of the pull
           PointCase{"rising fast: pulled down while still in", 0.05, Vec3(0, 20.0, 0), 0.25 * (k * 0.05 - c * 20.0), 0, 0},
           PointCase{"deeper than a metre", 1.5, Vec3::Zero(), k * 1.0, 0, 0},
           PointCase{"rolling forward", 0.05, Vec3(0, 0, 4.0), k * 0.05, -0.1 * k * 0.05 * slow(4.0), 0},
           PointCase{"sliding sideways fast", 0.05, Vec3(-12.0, 0, 0), k * 0.05, 0, 0.5 * k * 0.05},
           PointCase{"friction held at 10 cm depth", 0.3, Vec3(0, 0, 20.0), k * 0.3, -0.1 * k * 0.1, 0},
       }) {
    SCOPED_TRACE(t.name);
    reset(60.0);
    sim::Vessel *v = bare();
    VESSEL &a = api(v);
    a.SetEmptyMass(m);
    a.SetTouchdownPoints(_V(0, -1, 2), _V(-1, 5, -1), _V(1, 5, -1));   // only the front one low
    sim::place_in_flight(*v, 0, 0, 1.0 - t.depth, 0, 0, 0, Vec3::Zero());
    const sim::Horizon h = sim::horizon_at(v->pos);
    v->vel = t.velocity.x() * h.east + t.velocity.y() * h.up + t.velocity.z() * h.north;
    sim::Loads loads;
    sim::add_ground_contact(*v, 1e9, dt, loads);   // heavy: no cap on the friction
    const Vec3 f = v->rot * loads.force;
    // within what the curved surface changes in the point's depth (a share scales with it)
    EXPECT_NEAR(f.dot(h.up), t.normal, 1e-5 * k);
    EXPECT_NEAR(f.dot(h.north), t.along, 1e-6 * k);
    EXPECT_NEAR(f.dot(h.east), t.across, 1e-6 * k);
  }
}

// However hard the points rub, together they cannot turn the vessel's slide round in a step.
TEST_F(FlightTest, FrictionNeverReversesTheSlideWithinAStep) {
  sim::Vessel *v = store();
  sim::place_landed(*v, 0, 0, 0);
  v->landed = false;
  v->pos -= 0.05 * v->pos.normalized();
  const sim::Horizon h = sim::horizon_at(v->pos);
  for (double speed : {1e-6, 1e-3, 0.5}) {
    SCOPED_TRACE(speed);
    v->vel = speed * h.east;
    sim::Loads loads;
    const double dt = 0.01;
    sim::add_ground_contact(*v, v->mass(), dt, loads);
    const double dv = (v->rot * loads.force).dot(h.east) * dt / v->mass();
    EXPECT_LT(dv, 0.0);
    EXPECT_GE(dv, -speed * (1 + 1e-9));
  }
}

// Placed landed, a vessel sinks into its springs until they carry its weight.
TEST_F(FlightTest, PlacedLandedTheSpringsCarryTheWeight) {
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  sim::place_landed(v, 0.1, 0.2, 1.0);
  EXPECT_TRUE(v.landed);
  EXPECT_NEAR(sim::altitude(v), 1.382, 0.002) << "48 t on three springs of 20 x 15 t";
  double depth = 0.0;
  for (const Vec3 &td : v.touchdown) depth += world->planet.radius - (v.pos + v.rot * td).norm();
  // within what the curved surface takes off the outer points
  EXPECT_NEAR(depth * v.touchdown_stiffness, v.mass() * sim::gravity_at(world->planet.mu, v.pos).norm(), 10.0);
  EXPECT_NEAR(sim::heading(v), 1.0, 1e-9);

  // Each spring carries its share: the front point, nearer the centre of mass than the rear ones
  // are together, sinks deepest, and the springs hardly turn the vessel (the shares are taken at
  // the touchdown plane's tilt, as the simulator seats it: what the tilt they cause shifts is a
  // thousandth of the springs' moments). Seated evenly on its touchdown plane (5.31 degrees) the
  // springs would turn it with some 70 kN m.
  v.landed = false;
  sim::Loads loads;
  sim::add_ground_contact(v, v.mass(), 0.01, loads);
  EXPECT_LT(loads.torque.norm(), 3000.0) << loads.torque.transpose();   // levers of 5-9 m, 160 kN
  const double plane_pitch = std::atan2(1.3, 14.0);   // the points rise 1.3 m over 14 m to the front
  EXPECT_LT(sim::pitch(v), plane_pitch - 0.001);
  EXPECT_GT(sim::pitch(v), plane_pitch - 0.01);
}

// Landed, a vessel is frozen, without air; any thrust frees it at once, without turning; once
// still again for more than 5 s it is landed where it stands.
TEST_F(FlightTest, LandedStateEndsOnAnyThrustAndReturnsAfterFiveStillSeconds) {
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  sim::place_landed(v, 0.1, 0.2, 1.0);
  VESSEL &a = api(&v);
  const Vec3 rest = v.pos;
  run(3.0);
  EXPECT_TRUE(v.landed);
  EXPECT_EQ(v.pos, rest);
  EXPECT_EQ(a.GetAirspeed(), 0.0);

  // neither a thruster without maximum nor one on an empty resource gives a force
  a.SetThrusterLevel(h.rotor, 0.01);
  a.SetThrusterMax0(h.rotor, 0.0);
  run(1.0);
  EXPECT_TRUE(v.landed);
  a.SetThrusterMax0(h.rotor, kRotorMax);
  a.SetThrusterLevel(h.rotor, 0.0);

  // the rotor at a ten-thousandth of its level, far below the weight
  v.omega = Vec3(0.3, 0.2, 0.1);   // a landed vessel's turn is never carried into flight
  a.SetThrusterLevel(h.rotor, 1e-4);
  world->step();
  EXPECT_FALSE(v.landed);
  EXPECT_LT(v.omega.norm(), 0.01);
  a.SetThrusterLevel(h.rotor, 0.0);

  double landed_after = -1.0;
  sim::Motion before = sim::motion_of(v);
  for (double t = 0.0; t < 10.0 && landed_after < 0.0; t += world->step_length()) {
    before = sim::motion_of(v);
    world->step();
    if (v.landed) landed_after = t;
  }
  // seated evenly, its centre of mass off the middle of the points, it rocks for a second first
  EXPECT_GT(landed_after, 5.0);
  EXPECT_LT(landed_after, 7.0);
  EXPECT_LT((v.pos - before.pos).norm(), 1e-4) << "not re-seated";
  EXPECT_EQ(v.vel, Vec3::Zero());

  // the idling rotor never lets it land
  a.SetThrusterLevel(h.rotor, 0.01);
  run(12.0);
  EXPECT_FALSE(v.landed);
  EXPECT_TRUE(a.GroundContact());
  EXPECT_GT(a.GetAirspeed(), 0.0) << "on its springs the vessel is not exactly still";
}

// Landed on a turning planet, a vessel is held to the surface where it stands and turns with it:
// the centrifugal pull along the ground at mid latitudes moves it no more than on a still planet.
TEST_F(FlightTest, LandedOnTheTurningPlanetAVesselTurnsWithTheSurface) {
  world->planet.rotation_period = sim::kSiderealDay;
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  const double lat = 41.9 * M_PI / 180.0;
  sim::place_landed(v, 0.2, lat, 3.0);
  const Vec3 rest = v.pos;
  const sim::Mat3 attitude = v.rot;
  run(30.0);
  EXPECT_TRUE(v.landed);
  EXPECT_EQ(v.pos, rest);
  EXPECT_EQ(v.rot, attitude);
  double lng = 0.0, lat_now = 0.0;
  sim::surface_coordinates(v, lng, lat_now);
  EXPECT_DOUBLE_EQ(lat_now, lat);
  EXPECT_EQ(api(&v).GetAirspeed(), 0.0);
}

// Parked free on a turning planet at 41.9 degrees, a helicopter feels the centrifugal pull along
// the ground towards the equator. Across its wheels (facing east) the friction holds it still
// and it lands; along them (facing north) the friction, fading with the slip speed, balances the
// pull only at a creep, mu_lng P sqrt(0.1 v) = m a, faster than the landed check lets pass.
TEST_F(FlightTest, ParkedOnTheTurningPlanetAHelicopterLandsOnlyAcrossThePull) {
  world->planet.rotation_period = sim::kSiderealDay;
  const double lat = 41.9 * M_PI / 180.0;
  for (const double heading_deg : {90.0, 0.0}) {
    SCOPED_TRACE(heading_deg);
    reset(10.0);
    world->planet.rotation_period = sim::kSiderealDay;
    Heli h = helicopter();
    sim::Vessel &v = *h.v;
    sim::place_landed(v, 0.2, lat, heading_deg * M_PI / 180.0);
    v.landed = false;   // as after an engine stop: the landed check starts afresh
    sim::restart_landing_check(v);
    run(30.0);
    if (heading_deg == 90.0) {
      EXPECT_TRUE(v.landed);
      continue;
    }
    EXPECT_FALSE(v.landed);
    const double spin = 2.0 * M_PI / sim::kSiderealDay;
    const double pull = spin * spin * v.pos.norm() * std::sin(lat) * std::cos(lat);   // [m/s^2]
    const double press = 3.0 * v.touchdown_stiffness * 0.1;                            // P over the three points [N]
    const double creep = 10.0 * std::pow(v.mass() * pull / (0.1 * press), 2.0);        // [m/s]
    EXPECT_NEAR(sim::ground_velocity(v).norm(), creep, 0.1 * creep);
    EXPECT_LT(sim::horizon_at(v.pos).north.dot(v.vel), 0.0) << "towards the equator";
  }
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

// A landed vessel found resting is left alone from frame to frame; once its place or its contact
// points change it is judged again, and let go where nothing of it reaches the ground.
TEST_F(FlightTest, ALandedVesselRestingIsJudgedAgainWhenItsPlaceOrPointsChange) {
  struct Change {
    const char *name;
    void (*apply)(sim::Vessel &v);
  };
  const Change changes[] = {
      {"lifted 20 m without a placement",
       [](sim::Vessel &v) {
         v.pos += 20.0 * v.pos.normalized();
         v.motion_changed();
       }},
      {"points set 20 m above it",
       [](sim::Vessel &v) {
         std::vector<sim::ContactPointSpec> points = v.contact;
         for (sim::ContactPointSpec &p : points) p.pos += Vec3(0, 20, 0);
         ASSERT_TRUE(sim::set_contact_points(v, points));
       }},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.name);
    sim::Vessel *v = store_at_rest();
    ASSERT_TRUE(v->landed);
    c.apply(*v);
    run(1.0);
    EXPECT_FALSE(v->landed);
    EXPECT_LT(v->vel.dot(v->pos.normalized()), -5.0) << "falling";
  }
}

// A store at rest is passed over by the flight model only while nothing about it changed: a new
// empty mass or a resource added reaches the mass it is flown with at the next frame, and it
// stays at rest.
TEST_F(FlightTest, ARestingStoreFliesWithItsMassAsItChanges) {
  struct Change {
    const char *name;
    void (*apply)(sim::Vessel &v);
  };
  const Change changes[] = {
      {"empty mass set", [](sim::Vessel &v) { v.empty_mass = 2.0 * v.empty_mass; }},
      {"resource added",
       [](sim::Vessel &v) {
         auto p = std::make_unique<sim::Propellant>();
         p->maxmass = p->mass = 50.0;
         v.add_propellant(std::move(p));
       }},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.name);
    sim::Vessel *v = store_at_rest();
    ASSERT_TRUE(v->landed);
    ASSERT_EQ(v->memory.flown_mass, v->mass());
    c.apply(*v);
    ASSERT_NE(v->memory.flown_mass, v->mass());
    run(0.1);
    EXPECT_EQ(v->memory.flown_mass, v->mass());
    EXPECT_TRUE(v->landed);
  }
}

struct DropCase {
  const char *name;
  bool helicopter;
  double height;     // [m]
  double forward;    // [m/s]
  double sink;       // [m/s]
  double seconds;    // time allowed to come to rest [s]
};

// Dropped bodies come to rest and become landed, resting as deep as their springs explain.
TEST_F(FlightTest, DroppedBodiesComeToRestLandedOnTheirSprings) {
  for (const DropCase &c : {DropCase{"store from 300 m", false, 300.0, 40.0, 0.0, 60.0},
                            DropCase{"store striking at 150 m/s", false, 5.0, 20.0, 150.0, 60.0},
                            DropCase{"helicopter from 5 m", true, 5.0, 0.5, 0.0, 60.0}}) {
    SCOPED_TRACE(c.name);
    reset(10.0);   // 0.1 s steps: a sink faster than 10 m/s in contact is cut to that
    sim::Vessel *v = c.helicopter ? helicopter().v : store();
    sim::place_in_flight(*v, 0, 0, c.height, 0, 0, 0, Vec3(0, 0, c.forward));
    v->vel -= c.sink * v->pos.normalized();
    bool touched = false;
    double deepest = 0.0;
    for (double t = 0; t < c.seconds && !v->landed; t += world->step_length()) {
      world->step();
      ASSERT_TRUE(v->pos.allFinite());
      if (sim::points_on_ground(*v)) {
        if (!touched) {
          EXPECT_LT(-v->vel.dot(v->pos.normalized()), 12.0) << "first step in contact";
        }
        touched = true;
      }
      for (const Vec3 &td : v->touchdown) deepest = std::max(deepest, world->planet.radius - (v->pos + v->rot * td).norm());
    }
    EXPECT_TRUE(touched);
    EXPECT_LT(deepest, 3.0) << "the dampers stop a 10 m/s sink within a couple of metres";
    ASSERT_TRUE(v->landed);
    EXPECT_EQ(sim::airspeed(*v), 0.0);
    EXPECT_EQ(v->vel, Vec3::Zero());
    double depth = 0.0;
    for (const Vec3 &td : v->touchdown) depth += std::max(0.0, world->planet.radius - (v->pos + v->rot * td).norm());
    EXPECT_NEAR(depth * v->touchdown_stiffness, v->mass() * kG, 0.05 * v->mass() * kG) << "its weight on the springs";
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

namespace test {
namespace {

// As in the simulator, the contact flag tells whether the points touched the ground during the
// last frame: the frame in which they rise out of it still reports contact, the next one none.
TEST_F(FlightTest, LiftOffIsReportedAsContactForTheFrameInWhichThePointsLeave) {
  reset(10.0);
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  VESSEL &a = api(&v);
  sim::place_landed(v, 0, 0, 0);
  EXPECT_TRUE(a.GroundContact());
  a.SetThrusterLevel(h.rotor, 1.0);
  int frames = 0;
  while (sim::points_on_ground(v) && frames++ < 100) world->step();
  ASSERT_FALSE(sim::points_on_ground(v));
  EXPECT_TRUE(a.GroundContact()) << "the frame began in contact";
  world->step();
  EXPECT_FALSE(a.GroundContact());
  sim::place_landed(v, 0, 0, 0);
  a.SetThrusterLevel(h.rotor, 0.0);
  EXPECT_TRUE(a.GroundContact()) << "placed anew: its pose's own contact";
}

}  // namespace
}  // namespace test
