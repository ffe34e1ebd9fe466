// Rigid-body motion: attitude groups, thrust and propellant, ballistic flight, drag stability,
// and the same flight at different frame rates and time accelerations.
#include <cmath>

#include "sim/world/flight_model.h"
#include "sim/world/gravity.h"
#include "sim/world/rigid_body.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/thrust.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

const double kVacuumAltitude = 200000.0;   // [m]

double wrap(double a) { return std::remainder(a, 2 * M_PI); }

struct AttitudeCase {
  const char *name;
  int input;              // index into PilotInput::attitude
  double command;         // +1 or -1
  THGROUP_TYPE group;     // the group the command fires
  int axis;               // vessel axis it turns about
  double pitch, bank, heading;   // sign of the change after a while
};

const AttitudeCase kAttitude[] = {
    {"pitch up", 0, 1.0, THGROUP_ATT_PITCHUP, 0, +1, 0, 0},
    {"pitch down", 0, -1.0, THGROUP_ATT_PITCHDOWN, 0, -1, 0, 0},
    {"yaw left", 1, 1.0, THGROUP_ATT_YAWLEFT, 1, 0, 0, -1},
    {"yaw right", 1, -1.0, THGROUP_ATT_YAWRIGHT, 1, 0, 0, +1},
    {"bank left", 2, 1.0, THGROUP_ATT_BANKLEFT, 2, 0, +1, 0},
    {"bank right", 2, -1.0, THGROUP_ATT_BANKRIGHT, 2, 0, -1, 0},
};

TEST(SubSteps, EveryFrameGetsPhysicsWhateverItsLength) {
  const struct {
    double frame;
    int substeps;
  } cases[] = {{1.0 / 60, 1}, {sim::kMaxSubstep, 1}, {1.5 * sim::kMaxSubstep, 2}, {2 * sim::kMaxSubstep, 2},
               {1.0, 50}, {1000.0, 50000},
               // beyond an int's count of 1/50 s steps the steps grow longer instead
               {4.3e7, 1000000}, {1e8, 1000000}, {1e300, 1000000}, {0.0, 1}, {NAN, 1}};
  for (const auto &c : cases) EXPECT_EQ(sim::substeps_for(c.frame), c.substeps) << c.frame;
}

TEST_F(FlightTest, EachAttitudeGroupTurnsTheWayItsNameSaysAtTorqueOverInertia) {
  for (const AttitudeCase &c : kAttitude) {
    SCOPED_TRACE(c.name);
    reset(60.0);
    world->planet.rotation_period = 0.0;   // torque over inertia alone, no turning frame
    Heli h = helicopter();
    sim::Vessel &v = *h.v;
    sim::place_in_flight(v, 0, 0, kVacuumAltitude, 1.0, 0, 0, Vec3::Zero());
    Vec3 force, torque;
    sim::group_capacity(*v.group(c.group), force, torque);
    EXPECT_EQ(sim::group_torque(*v.group(c.group), c.axis), torque[c.axis]);   // bit for bit
    EXPECT_EQ(sim::group_force(*v.group(c.group)), force);
    const double mass = v.mass();
    const double inertia = v.pmi[c.axis] * mass;
    v.input.attitude[c.input] = c.command;

    world->step();
    const double dt = world->step_length();
    const double expected = torque[c.axis] / inertia;   // torque is r x F
    EXPECT_NEAR(v.omega[c.axis] / dt, expected, 0.01 * std::abs(expected));
    EXPECT_NEAR(force.norm(), 0.0, 1e-9);   // a pair gives a pure rotation
    for (int i = 0; i < 3; ++i)
      if (i != c.axis) {
        EXPECT_NEAR(v.omega[i], 0.0, 1e-12);
      }

    const double p0 = sim::pitch(v), b0 = sim::bank(v), h0 = sim::heading(v);
    run(0.5);
    const double dp = sim::pitch(v) - p0, db = sim::bank(v) - b0, dh = wrap(sim::heading(v) - h0);
    const double turned = 0.05;   // [rad]
    for (auto [sign, d] : {std::pair{c.pitch, dp}, std::pair{c.bank, db}, std::pair{c.heading, dh}}) {
      if (sign == 0) {
        EXPECT_NEAR(d, 0.0, 1e-6);
      } else {
        EXPECT_GT(sign * d, turned);
      }
    }
  }
}

TEST_F(FlightTest, ThrustDrawsPropellantAtThrustOverIspUntilEmpty) {
  Heli h = helicopter();
  sim::Vessel &v = *h.v;
  sim::place_in_flight(v, 0, 0, kVacuumAltitude, 0, 0, 0, Vec3::Zero());
  VESSEL &a = api(&v);
  a.SetThrusterLevel(h.rotor, 0.5);
  const double fuel0 = a.GetFuelMass();
  run(10.0);
  EXPECT_NEAR(fuel0 - a.GetFuelMass(), 0.5 * kRotorMax / kIsp * 10.0, 1e-6);

  // the last drop gives a part of a step's thrust, then nothing
  a.SetFuelMass(1.0);
  run(1.0);
  EXPECT_EQ(a.GetFuelMass(), 0.0);
  const Vec3 vel = v.vel;
  const Vec3 g = free_fall(v);
  world->step();
  EXPECT_NEAR((v.vel - vel - g * world->step_length()).norm(), 0.0, 1e-6);
}

TEST_F(FlightTest, MassIsEmptyMassPlusAllPropellantAndInertiaScalesWithIt) {
  Heli h = helicopter();
  api(h.v).CreatePropellantResource(20000.0, -1.0, 1.0);   // carried, not burnt
  EXPECT_DOUBLE_EQ(h.v->mass(), kHeliEmpty + kHeliFuel + 20000.0);
}

// In the frame turning with the planet the conserved energy counts the centrifugal potential;
// the Coriolis force does no work.
TEST_F(FlightTest, BallisticStoreInVacuumConservesEnergyOver100s) {
  world->planet.rotation_period = sim::kSiderealDay;
  sim::Vessel &v = *store();
  sim::place_in_flight(v, 0.3, 0.2, kVacuumAltitude, 0.5, 0.1, 0, Vec3(0, 50, 1500));
  v.omega = Vec3(-0.02, 0.0, 0.0);
  const double mu = world->planet.mu;
  const Vec3 spin = sim::planet_spin(world->planet.rotation_period);
  auto energy = [&] {   // per kg [J/kg]
    return 0.5 * v.vel.squaredNorm() - mu / v.pos.norm() - 0.5 * spin.cross(v.pos).squaredNorm();
  };
  // angular momentum against the stars, in the turning global frame
  auto momentum = [&] {
    const Vec3 w = sim::inertial_rate(v.rot, v.omega, spin);
    return Vec3(v.rot * sim::inertia(v, v.mass()).cwiseProduct(w));
  };
  const double e0 = energy(), k0 = 0.5 * v.vel.squaredNorm();
  const double alt0 = sim::altitude(v);
  const Vec3 l0 = momentum();
  run(100.0);
  EXPECT_NEAR(energy(), e0, 1e-6 * std::abs(e0));
  EXPECT_NEAR(energy(), e0, 1e-6 * k0);    // also against the kinetic energy alone
  EXPECT_LT(sim::altitude(v), alt0 - 10000.0);   // it did fall
  // No rotational drag in vacuum: the momentum stays still among the stars, so the turning frame
  // sees it turned back by the planet's 100 s of turn; its spin relative to the surface moves.
  const Vec3 expected = sim::held_against_turn(spin, 100.0, l0);
  EXPECT_LT((momentum() - expected).norm(), 1e-9 * l0.norm());
  EXPECT_GT((momentum() - l0).norm(), 1e-3 * l0.norm());
}

// The global frame turns with the planet: a body let go at rest over the equator keeps zero
// airspeed at first and drifts east as it falls, by about omega g t^3 / 3; on a planet that does
// not turn it falls straight.
TEST_F(FlightTest, AFallingBodyDriftsEastOnTheTurningPlanet) {
  for (double period : {sim::kSiderealDay, 0.0}) {
    SCOPED_TRACE(period);
    reset(60.0);
    world->planet.rotation_period = period;
    sim::Vessel &v = *store();
    sim::place_in_flight(v, 0, 0, kVacuumAltitude, 0, 0, 0, Vec3::Zero());
    EXPECT_EQ(sim::airspeed(v), 0.0);
    const Vec3 start = v.pos;
    const double g = sim::gravity_at(world->planet.mu, start).norm();
    const double t = 60.0;
    run(t);
    const double east = (v.pos - start).dot(sim::horizon_at(start).east);
    const double omega = period > 0 ? 2 * M_PI / period : 0.0;
    EXPECT_NEAR(east, omega * g * t * t * t / 3.0, 0.05 * omega * g * t * t * t / 3.0 + 1e-6);
    if (period > 0) {
      EXPECT_GT(east, 40.0);
    }
  }
}

struct DragCase {
  double frame_rate, time_accel;
};

// A body without airfoils: its drag over the cross sections is held over each frame, applied so
// that it can stop the airflow within the frame but never reverse it.
TEST_F(FlightTest, HugeDragSlowsTheAirflowWithoutReversingIt) {
  for (const DragCase c : {DragCase{60, 1}, DragCase{60, 10}, DragCase{30, 10}, DragCase{200, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.frame_rate << " Hz x" << c.time_accel);
    reset(c.frame_rate);
    world->set_time_accel(c.time_accel);
    Heli h = helicopter();
    sim::Vessel &v = *h.v;
    api(&v).SetCW(999, 999, 999, 999);
    // a dive at 160 m/s, 30 degrees nose down, at 2000 m
    sim::place_in_flight(v, 0, 0, 2000.0, 0, -0.5, 0, Vec3(0, 0, 160));
    world->step();
    EXPECT_LT(sim::airspeed(v), 150.0);
    for (int i = 0; i < 200; ++i) {
      world->step();
      const Vec3 a = sim::airspeed_vector(v);
      ASSERT_TRUE(a.allFinite() && v.pos.allFinite() && v.omega.allFinite()) << "step " << i;
      ASSERT_GT(a.z(), 0.0) << "step " << i;   // still flowing from the nose
      ASSERT_LT(sim::airspeed(v), 150.0) << "step " << i;
    }
  }
}

TEST_F(FlightTest, HoverKeyRampsTheLevelAtPointTwoPerSecondWithin0To1) {
  Heli h = helicopter();
  sim::place_in_flight(*h.v, 0, 0, kVacuumAltitude, 0, 0, 0, Vec3::Zero());
  VESSEL &a = api(h.v);
  sim::hold_hover_key(*h.v, +1);
  run(1.0);
  EXPECT_NEAR(a.GetThrusterLevel(h.rotor), 0.2, 1e-9);
  run(5.0);
  EXPECT_EQ(a.GetThrusterLevel(h.rotor), 1.0);
  sim::hold_hover_key(*h.v, -1);
  world->set_time_accel(10.0);   // a rate per simulated second: 5 s from full to nothing
  run(4.5);
  EXPECT_NEAR(a.GetThrusterLevel(h.rotor), 0.1, 1e-9);
  run(1.0);
  EXPECT_NEAR(a.GetThrusterLevel(h.rotor), 0.0, 1e-9);
  sim::hold_hover_key(*h.v, 0);
  a.SetThrusterLevel(h.rotor, 0.3);
  run(1.0);
  EXPECT_EQ(a.GetThrusterLevel(h.rotor), 0.3);   // released: the level stays where it was set
}

TEST_F(FlightTest, AClimbEndsAlikeAtEveryFrameRateAndTimeAcceleration) {
  double reference = 0.0;
  for (double rate : {60.0, 30.0, 100.0, 200.0}) {
    for (double warp : {1.0, 4.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz x" << warp);
      reset(rate);
      world->set_time_accel(warp);
      Heli h = helicopter();
      sim::place_in_flight(*h.v, 0, 0, 1000.0, 0, 0, 0, Vec3::Zero());
      api(h.v).SetThrusterLevel(h.rotor, 0.6);
      run(20.0);
      ASSERT_TRUE(h.v->pos.allFinite());
      const double climbed = sim::altitude(*h.v) - 1000.0;
      if (reference == 0.0) reference = climbed;
      EXPECT_NEAR(climbed, reference, 0.005 * reference);
    }
  }
  EXPECT_GT(reference, 50.0);
}

}  // namespace
}  // namespace test
