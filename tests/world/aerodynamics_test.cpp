// Airfoils, control surfaces, drag over the cross sections and the stability terms.
#include <cmath>

#include "sim/world/atmosphere.h"
#include "sim/world/gravity.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

// Coefficient functions that record what the host passed and return fixed coefficients.
struct Coefficients {
  double cl = 0, cm = 0, cd = 0;
  double aoa = NAN, mach = NAN, re = NAN;
  int calls = 0;
};
Coefficients vertical_cf, horizontal_cf;

void record(Coefficients &c, double aoa, double M, double Re, double *cl, double *cm, double *cd) {
  c.aoa = aoa;
  c.mach = M;
  c.re = Re;
  ++c.calls;
  *cl = c.cl;
  *cm = c.cm;
  *cd = c.cd;
}
void vertical(double a, double M, double Re, double *cl, double *cm, double *cd) { record(vertical_cf, a, M, Re, cl, cm, cd); }
void horizontal(double a, double M, double Re, double *cl, double *cm, double *cd) { record(horizontal_cf, a, M, Re, cl, cm, cd); }

const double kMass = 1000.0;   // [kg]
const double kAlt = 1000.0;    // [m]

class AeroTest : public FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    vertical_cf = horizontal_cf = Coefficients();
    v = bare();
    VESSEL &a = api(v);
    a.SetEmptyMass(kMass);
    a.SetCW(0, 0, 0, 0);
    a.SetRotDrag(_V(0, 0, 0));
    a.SetPMI(_V(2, 3, 4));
  }
  // one frame from a flight at kAlt with the given velocity in the vessel frame
  void fly(const Vec3 &vel) {
    sim::place_in_flight(*v, 0, 0, kAlt, 0, 0, 0, vel);
    v0 = sim::airspeed_vector(*v);
    g = v->rot.transpose() * sim::gravity_at(world->planet.mu, v->pos);
    world->step();
  }
  Vec3 dv() const { return sim::airspeed_vector(*v) - v0 - g * world->step_length(); }
  double q() const { return 0.5 * sim::atmosphere(kAlt).density * v0.squaredNorm(); }

  sim::Vessel *v = nullptr;
  Vec3 v0, g;
};

TEST_F(AeroTest, CoefficientFunctionsGetTheirAngleMachAndReynolds) {
  api(v).CreateAirfoil(LIFT_VERTICAL, _V(0, 0, 0), vertical, 2.0, 10.0, 5.0);
  api(v).CreateAirfoil(LIFT_HORIZONTAL, _V(0, 0, 0), horizontal, 3.0, 4.0, 1.0);
  fly(Vec3(-5, -10, 100));
  const sim::AirState air = sim::atmosphere(kAlt);
  const double speed = v0.norm();
  EXPECT_DOUBLE_EQ(vertical_cf.aoa, std::atan2(10.0, 100.0));
  EXPECT_DOUBLE_EQ(horizontal_cf.aoa, std::atan2(5.0, 100.0));
  EXPECT_NEAR(vertical_cf.mach, speed / air.speed_of_sound, 1e-12);
  EXPECT_NEAR(vertical_cf.re, air.density * speed * 2.0 / 1.7894e-5, 1e-6 * vertical_cf.re);
  EXPECT_NEAR(horizontal_cf.re, air.density * speed * 3.0 / 1.7894e-5, 1e-6 * horizontal_cf.re);
}

TEST_F(AeroTest, LiftIsNormalToTheFlowAndDragNeverMoreThanStopsIt) {
  vertical_cf.cl = 0.8;
  vertical_cf.cd = 0.05;
  const double S = 10.0;
  api(v).CreateAirfoil(LIFT_VERTICAL, _V(0, 0, 0), vertical, 2.0, S, 5.0);
  fly(Vec3(0, -20, 100));   // angle of attack about 0.2 rad
  const double dt = world->step_length();
  const Vec3 along = v0.normalized();
  const Vec3 lift_dir = Vec3(0, v0.z(), -v0.y()).normalized();
  const double drag = q() * S * vertical_cf.cd;
  const Vec3 expected = lift_dir * (q() * S * vertical_cf.cl / kMass * dt) -
                        v0 * (drag * dt / (kMass * v0.norm()) / (1.0 + drag * dt / (kMass * v0.norm())));
  EXPECT_NEAR((dv() - expected).norm(), 0.0, 1e-3 * expected.norm());
  EXPECT_GT(dv().dot(lift_dir), 0.0);
  EXPECT_LT(dv().dot(along), 0.0);
}

struct MomentCase {
  const char *name;
  AIRFOIL_ORIENTATION orientation;
  double cm;
  int axis;
  double sign;   // of the rotation about that axis: -x raises the nose, +y turns it right
};

TEST_F(AeroTest, MomentCoefficientTurnsTheNoseTowardsTheLiftSide) {
  for (const MomentCase &c : {MomentCase{"vertical, nose up", LIFT_VERTICAL, 0.1, 0, -1},
                              MomentCase{"vertical, nose down", LIFT_VERTICAL, -0.1, 0, +1},
                              MomentCase{"horizontal, nose right", LIFT_HORIZONTAL, 0.1, 1, +1}}) {
    SCOPED_TRACE(c.name);
    v->airfoils.clear();
    vertical_cf.cm = horizontal_cf.cm = c.cm;
    api(v).CreateAirfoil(c.orientation, _V(0, 0, 0), c.orientation == LIFT_VERTICAL ? vertical : horizontal, 2.0,
                         10.0, 5.0);
    fly(Vec3(0, 0, 100));
    const double expected = std::abs(c.cm) * q() * 10.0 * 2.0 / (v->pmi[c.axis] * kMass) * world->step_length();
    EXPECT_NEAR(v->omega[c.axis], c.sign * expected, 1e-9 * expected);
  }
}

struct CwCase {
  const char *name;
  Vec3 vel;
  int slot;      // SetCW argument that applies
  double area;   // cross section that applies [m^2]
};

TEST_F(AeroTest, CrossSectionDragUsesTheCoefficientForTheFlowDirection) {
  api(v).SetCW(0.1, 0.2, 0.3, 0.4);
  api(v).SetCrossSections(_V(5, 6, 7));
  const double cw[4] = {0.1, 0.2, 0.3, 0.4};
  for (const CwCase &c : {CwCase{"forward", Vec3(0, 0, 50), 0, 7}, CwCase{"backward", Vec3(0, 0, -50), 1, 7},
                          CwCase{"sideways", Vec3(50, 0, 0), 2, 5}, CwCase{"upward", Vec3(0, 50, 0), 3, 6}}) {
    SCOPED_TRACE(c.name);
    fly(c.vel);
    const double kv = q() * cw[c.slot] * c.area / (kMass * 50.0) * world->step_length();
    EXPECT_NEAR(dv().dot(c.vel.normalized()), -50.0 * kv / (1 + kv), 1e-4);
  }
}

TEST_F(AeroTest, PitchStabilityTurnsTheNoseIntoTheAirflow) {
  api(v).SetPitchMomentScale(0.0001);
  fly(Vec3(0, -20, 100));   // flow from below: nose down is +x
  const double aoa = std::atan2(20.0, 100.0);
  EXPECT_NEAR(v->omega.x(), 0.0001 * q() * std::sin(aoa) * world->step_length(), 1e-9);
}

TEST_F(AeroTest, ElevatorMovesItsAnimationAndRaisesTheNose) {
  const UINT anim = api(v).CreateAnimation(0.5);
  api(v).CreateControlSurface(AIRCTRL_ELEVATOR, 1.5, 0.33, _V(0, 0, -10), AIRCTRL_AXIS_XPOS, anim);
  for (auto [input, state] : {std::pair{1.0, 1.0}, std::pair{-1.0, 0.0}, std::pair{0.0, 0.5}, std::pair{3.0, 1.0}}) {
    v->input.elevator = input;
    fly(Vec3(0, 0, 100));
    EXPECT_EQ(v->animations[anim].state, state) << input;
    EXPECT_EQ(v->omega.x() < 0.0, input > 0) << input;   // nose up
    EXPECT_EQ(v->omega.x() > 0.0, input < 0) << input;
  }
}

}  // namespace
}  // namespace test
