// The two aerodynamic models: airfoils and control surfaces for a vessel with airfoils; drag over
// the cross sections and moment scales for one without; rotational damping for both.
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
    // The formulas are checked one frame at a time in air that does not turn: the planet's turn
    // would add its own slow damping torque to every axis.
    world->planet.rotation_period = 0.0;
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
    g = v->rot.transpose() * free_fall(*v);
    vel0 = v->vel;
    along0 = v->rot * v0.normalized();
    gg = free_fall(*v);
    world->step();
  }
  // velocity change beyond free fall, in the vessel frame after the step
  Vec3 dv() const { return sim::airspeed_vector(*v) - v0 - g * world->step_length(); }
  // the same along the starting airflow, global frame: drag alone, whatever turned the vessel
  double dv_along() const { return (v->vel - vel0 - gg * world->step_length()).dot(along0); }
  double q() const { return 0.5 * sim::atmosphere(kAlt).density * v0.squaredNorm(); }

  sim::Vessel *v = nullptr;
  Vec3 v0, g, vel0, along0, gg;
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

// A body with one airfoil whose coefficients are all zero: it flies on the airfoil model.
void add_zero_airfoil(VESSEL &a) { a.CreateAirfoil(LIFT_VERTICAL, _V(0, 0, 0), horizontal, 1.0, 1.0, 1.0); }

TEST_F(AeroTest, MomentCoefficientActsAboutXForTheVerticalAirfoilAndYForTheHorizontal) {
  for (auto [orientation, axis] : {std::pair{LIFT_VERTICAL, 0}, std::pair{LIFT_HORIZONTAL, 1}}) {
    SCOPED_TRACE(axis);
    v->airfoils.clear();
    v->omega.setZero();
    vertical_cf.cm = horizontal_cf.cm = 0.1;
    api(v).CreateAirfoil(orientation, _V(0, 0, 0), orientation == LIFT_VERTICAL ? vertical : horizontal, 2.0, 10.0,
                         5.0);
    fly(Vec3(0, 0, 100));
    const double expected = 0.1 * q() * 10.0 * 2.0 / (v->pmi[axis] * kMass) * world->step_length();
    EXPECT_NEAR(v->omega[axis], expected, 1e-9 * expected);
  }
}

// The drag, moment and trim set-up calls shape only vessels without airfoils.
TEST_F(AeroTest, AirfoilVesselIgnoresTheBodyDragAndTheMomentAndTrimScales) {
  add_zero_airfoil(api(v));
  VESSEL &a = api(v);
  a.SetCW(1, 1, 1, 1);
  a.SetCrossSections(_V(50, 50, 50));
  a.SetPitchMomentScale(0.01);
  a.SetBankMomentScale(0.01);
  a.SetTrimScale(0.5);
  v->input.trim = 1.0;
  fly(Vec3(20, -20, 100));
  EXPECT_NEAR(dv().norm(), 0.0, 1e-6);   // the drag would take metres per second
  EXPECT_NEAR(v->omega.norm(), 0.0, 1e-12);
}

struct DragCase {
  const char *name;
  Vec3 vel;         // 50 m/s in every case
  double area_cw;   // sum of cw x cross section x |u| over the axes
};

// q (0.5 cw_x cs_x |u_x| + 0.5 cw_y cs_y |u_y| + 0.5 cw_z cs_z |u_z|), with the forward coefficient
// along z whichever way the flow runs.
TEST_F(AeroTest, BodyWithoutAirfoilsFeelsDragOverItsCrossSections) {
  api(v).SetCW(0.1, 0.2, 0.3, 0.4);
  api(v).SetCrossSections(_V(5, 6, 7));
  for (const DragCase &c : {DragCase{"forward", Vec3(0, 0, 50), 0.1 * 7}, DragCase{"backward", Vec3(0, 0, -50), 0.1 * 7},
                            DragCase{"sideways", Vec3(50, 0, 0), 0.3 * 5}, DragCase{"upward", Vec3(0, -50, 0), 0.4 * 6},
                            DragCase{"oblique", Vec3(30, 0, 40), 0.3 * 5 * 0.6 + 0.1 * 7 * 0.8}}) {
    SCOPED_TRACE(c.name);
    fly(c.vel);
    const double kv = q() * 0.5 * c.area_cw / (kMass * 50.0) * world->step_length();
    EXPECT_NEAR(dv().dot(c.vel.normalized()), -50.0 * kv / (1 + kv), 1e-6);
    EXPECT_NEAR((dv() - dv().dot(c.vel.normalized()) * c.vel.normalized()).norm(), 0.0, 1e-6);
  }
}

struct ScaleCase {
  const char *name;
  double pitch_scale, yaw_scale, trim_scale, trim;
  Vec3 vel;
  int axis;
  double moment;   // per f |v| [m^2]: -cs_y sin(aoa - trim) pitch_scale or -cs_x sin(beta) yaw_scale
};

// Moments of a body without airfoils, f = size x mass x density: pitch -f |v| cs_y sin(aoa - trim)
// pitch_scale with aoa = atan2(-v_y, v_z), yaw -f |v| cs_x sin(beta) yaw_scale with
// beta = atan2(v_x, v_z). SetBankMomentScale sets the yaw scale.
TEST_F(AeroTest, BodyWithoutAirfoilsTurnsByItsPitchAndYawMomentScales) {
  api(v).SetSize(2.0);
  api(v).SetCrossSections(_V(5, 6, 7));
  const double aoa = std::atan2(20.0, 100.0), beta = std::atan2(20.0, 100.0);
  for (const ScaleCase &c :
       {ScaleCase{"pitch", 1e-4, 0, 0, 0, Vec3(0, -20, 100), 0, -6 * std::sin(aoa) * 1e-4},
        ScaleCase{"pitch trimmed", 1e-4, 0, 0.1, 0.5, Vec3(0, -20, 100), 0, -6 * std::sin(aoa - 0.05) * 1e-4},
        ScaleCase{"yaw", 0, 1e-4, 0, 0, Vec3(20, 0, 100), 1, -5 * std::sin(beta) * 1e-4}}) {
    SCOPED_TRACE(c.name);
    api(v).SetPitchMomentScale(c.pitch_scale);
    api(v).SetBankMomentScale(c.yaw_scale);
    api(v).SetTrimScale(c.trim_scale);
    v->input.trim = c.trim;
    fly(c.vel);
    const double f = 2.0 * kMass * sim::atmosphere(kAlt).density;
    const double expected = f * v0.norm() * c.moment / (v->pmi[c.axis] * kMass) * world->step_length();
    EXPECT_NEAR(v->omega[c.axis], expected, 1e-9 * std::abs(expected));
    EXPECT_NEAR(v->omega[c.axis == 0 ? 1 : 0], 0.0, 1e-12);
  }
}

struct DampingCase {
  const char *name;
  bool airfoil;
  double rot_drag;
  double speed;      // forward [m/s]
  double rate;       // its damping coefficient over the inertia [1/s]; 0: capped, the spin stops
};

// Airfoil vessel: -min(0.5 rho (|v| + 30)^2 cs_y rdrag_j, I_j / dt) w_j. Without airfoils:
// -f rdrag_j w_j, capped alike so that it never reverses a spin.
TEST_F(AeroTest, RotationalDampingPerVesselKindStopsASpinAtMost) {
  const double rho = sim::atmosphere(kAlt).density;
  const double csy = 6.0, ix = 2.0 * kMass;
  for (const DampingCase &c :
       {DampingCase{"airfoil, at rest", true, 0.5, 0.0, 0.5 * rho * 30 * 30 * csy * 0.5 / ix},
        DampingCase{"airfoil, 70 m/s", true, 0.5, 70.0, 0.5 * rho * 100 * 100 * csy * 0.5 / ix},
        DampingCase{"airfoil, capped", true, 1e4, 70.0, 0.0},
        DampingCase{"body", false, 0.5, 70.0, 1.0 * kMass * rho * 0.5 / ix},
        DampingCase{"body, capped", false, 1e4, 70.0, 0.0}}) {
    SCOPED_TRACE(c.name);
    v->airfoils.clear();
    if (c.airfoil) add_zero_airfoil(api(v));
    api(v).SetCrossSections(_V(5, csy, 7));
    api(v).SetRotDrag(_V(c.rot_drag, c.rot_drag, c.rot_drag));
    sim::place_in_flight(*v, 0, 0, kAlt, 0, 0, 0, Vec3(0, 0, c.speed));
    v->omega = Vec3(0.2, 0, 0);
    world->step();
    const double expected = c.rate > 0 ? 0.2 * (1.0 - c.rate * world->step_length()) : 0.0;
    EXPECT_NEAR(v->omega.x(), expected, 1e-9);
  }
}

// The simulator damps a vessel's turn against the stars, not against the air turning with the
// planet: a vessel let go in the air turning with the surface slowly stops turning with it, and
// relative to the surface then turns at the planet's rate the other way.
TEST_F(AeroTest, RotationalDampingStopsTheTurnAgainstTheStars) {
  world->planet.rotation_period = sim::kSiderealDay;
  const Vec3 spin = sim::planet_spin(world->planet.rotation_period);
  api(v).SetSize(2.0);
  api(v).SetRotDrag(_V(20, 20, 20));   // a damping time of 0.05 to 0.09 s at 1 km
  sim::place_in_flight(*v, 0, 41.9 * M_PI / 180.0, kAlt, 0, 0, 0, Vec3::Zero());
  EXPECT_EQ(sim::inertial_rate(v->rot, v->omega, spin), v->rot.transpose() * spin);
  run(2.0);
  EXPECT_LT(sim::inertial_rate(v->rot, v->omega, spin).norm(), 1e-3 * spin.norm());
  EXPECT_NEAR(v->omega.norm(), spin.norm(), 1e-3 * spin.norm());
}

// The elevator lifts -level x area x q x dCl along the lift direction at its reference point and
// drags |level| x area x q.
TEST_F(AeroTest, ElevatorMovesItsAnimationRaisesTheNoseAndDrags) {
  add_zero_airfoil(api(v));
  const UINT anim = api(v).CreateAnimation(0.5);
  api(v).CreateControlSurface(AIRCTRL_ELEVATOR, 1.5, 0.33, _V(0, 0, -10), AIRCTRL_AXIS_XPOS, anim);
  for (auto [input, state] : {std::pair{1.0, 1.0}, std::pair{-1.0, 0.0}, std::pair{0.0, 0.5}, std::pair{3.0, 1.0}}) {
    SCOPED_TRACE(input);
    v->input.elevator = input;
    v->omega.setZero();
    fly(Vec3(0, 0, 100));
    const double level = std::min(1.0, std::abs(input));
    const double dt = world->step_length();
    EXPECT_EQ(v->animations[anim].state, state);
    EXPECT_EQ(v->omega.x() < 0.0, input > 0);   // nose up
    EXPECT_EQ(v->omega.x() > 0.0, input < 0);
    EXPECT_NEAR(v->omega.x(), -(input > 0 ? 1 : input < 0 ? -1 : 0) * level * 1.5 * q() * 0.33 * 10.0 / (2.0 * kMass) * dt, 1e-9);
    const double kv = level * 1.5 * q() / (kMass * 100.0) * dt;
    EXPECT_NEAR(dv_along(), -100.0 * kv / (1 + kv), 1e-6);
  }
}

}  // namespace
}  // namespace test
