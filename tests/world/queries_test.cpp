// Flight-state queries through the vessel interface.
#include <cmath>
#include <functional>

#include "sim/world/kept_queries.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

TEST_F(FlightTest, StatusDescribesTheVesselAndRecreatesItExactly) {
  sim::Vessel &v = *store("first");
  sim::place_in_flight(v, 0.3, -0.2, 1500.0, 1.2, 0.1, 0.2, Vec3(1, 2, 80));
  v.omega = Vec3(0.01, -0.02, 0.03);
  VESSELSTATUS2 vs{};
  vs.version = 2;
  api(&v).GetStatusEx(&vs);
  EXPECT_NE(vs.rbody, nullptr);
  EXPECT_EQ(vs.status, 0);
  EXPECT_EQ(sim::to_vec(vs.rpos), v.pos);
  EXPECT_EQ(sim::to_vec(vs.rvel), v.vel);
  EXPECT_EQ(sim::to_vec(vs.vrot), v.omega);
  EXPECT_NEAR(vs.surf_lng, 0.3, 1e-12);
  EXPECT_NEAR(vs.surf_lat, -0.2, 1e-12);
  EXPECT_NEAR(vs.surf_hdg, 1.2, 1e-9);

  sim::Vessel *copy = world->create_vessel("second", "TestStore", &vs);
  EXPECT_NEAR((copy->rot - v.rot).norm(), 0.0, 1e-12);
  EXPECT_EQ(copy->pos, v.pos);
  VESSELSTATUS2 vs2{};
  api(copy).GetStatusEx(&vs2);
  EXPECT_EQ(vs2.rbody, vs.rbody);

  sim::place_landed(v, 0.3, -0.2, 1.2);
  api(&v).GetStatusEx(&vs);
  EXPECT_EQ(vs.status, 1);
  EXPECT_EQ(sim::to_vec(vs.rvel), Vec3::Zero());
}

TEST_F(FlightTest, AttitudeQueriesFollowTheLocalHorizon) {
  Heli h = helicopter();
  VESSEL &a = api(h.v);
  sim::place_in_flight(*h.v, -1.0, 0.7, 2500.0, 4.0, 0.25, -0.3, Vec3(0, -10, 100));
  EXPECT_NEAR(a.GetAltitude(), 2500.0, 1e-6);
  EXPECT_NEAR(a.GetPitch(), 0.25, 1e-12);
  EXPECT_NEAR(a.GetBank(), -0.3, 1e-12);
  EXPECT_NEAR(a.GetAOA(), std::atan2(10.0, 100.0), 1e-12);
  EXPECT_NEAR(a.GetAirspeed(), std::hypot(10.0, 100.0), 1e-9);
  double hdg = 0.0;
  ASSERT_TRUE(oapiGetFocusHeading(&hdg));
  EXPECT_NEAR(hdg, 4.0, 1e-9);

  // Local2Rel is a position, GlobalRot only turns
  VECTOR3 rel, glob;
  a.Local2Rel(_V(0, 0, 10), rel);
  a.GlobalRot(_V(0, 0, 10), glob);
  EXPECT_NEAR((sim::to_vec(rel) - h.v->pos - sim::to_vec(glob)).norm(), 0.0, 1e-6);
  EXPECT_NEAR(sim::to_vec(glob).dot(h.v->pos.normalized()), 10.0 * std::sin(0.25), 1e-9);   // nose 0.25 up
}

// The telemetry row takes them all at once: the same numbers, bit for bit, as one at a time.
TEST_F(FlightTest, OrientationAtOnceIsEachQueryExactly) {
  sim::Vessel &v = *store("s");
  const struct {
    double lng, lat, hdg, pitch, bank;
  } cases[] = {{-1.0, 0.7, 4.0, 0.25, -0.3}, {0.3, -0.2, 1.2, -1.4, 3.0}, {2.9, 1.5707963, 0.0, 0.0, 0.0}};
  for (const auto &c : cases) {
    sim::place_in_flight(v, c.lng, c.lat, 300.0, c.hdg, c.pitch, c.bank, Vec3(1, 2, 3));
    double lng = 0, lat = 0;
    sim::surface_coordinates(v, lng, lat);
    const sim::Orientation o = sim::orientation(v);
    EXPECT_EQ(o.lng, lng);
    EXPECT_EQ(o.lat, lat);
    EXPECT_EQ(o.pitch, sim::pitch(v));
    EXPECT_EQ(o.bank, sim::bank(v));
    EXPECT_EQ(o.heading, sim::heading(v));
  }
}

TEST_F(FlightTest, TimeAccelerationIsClampedAndLengthensTheStep) {
  for (auto [asked, got] : {std::pair{0.01, 0.1}, std::pair{1e6, 100000.0}, std::pair{10.0, 10.0}}) {
    world->set_time_accel(asked);
    EXPECT_EQ(oapiGetTimeAcceleration(), got) << asked;
    EXPECT_DOUBLE_EQ(world->step_length(), got / 60.0);
  }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The name index follows creation, destruction and vessels placed straight into the list.
TEST_F(FlightTest, VesselsAreFoundByNameThroughCreationAndDestruction) {
  sim::Vessel *a = store("a");
  sim::Vessel *b = store("b");
  sim::Vessel *bare_one = bare("placed directly");
  EXPECT_EQ(world->find_vessel("a"), a);
  EXPECT_EQ(world->find_vessel("b"), b);
  EXPECT_EQ(world->find_vessel("placed directly"), bare_one);
  world->destroy_vessel(a);
  EXPECT_EQ(world->find_vessel("a"), nullptr);
  EXPECT_EQ(world->find_vessel("b"), b);
  sim::Vessel *again = store("a");
  EXPECT_EQ(world->find_vessel("a"), again);
  EXPECT_THROW(world->create_vessel("b", "TestStore", nullptr), std::runtime_error) << "names stay unique";
  EXPECT_EQ(world->find_vessel(""), nullptr);
}

// The interface keeps the answers that depend on the motion alone; each must still be the one
// the host's own query gives for the motion as it is now, bit for bit.
void expect_answers_of_present_motion(VESSEL &a, const sim::Vessel &v) {
  EXPECT_EQ(a.GetAirspeed(), sim::airspeed(v));
  EXPECT_EQ(a.GetAltitude(), sim::altitude(v));
  EXPECT_EQ(a.GetPitch(), sim::pitch(v));
  EXPECT_EQ(a.GetBank(), sim::bank(v));
  EXPECT_EQ(a.GetAOA(), sim::angle_of_attack(v));
  double hdg = -1.0;
  ASSERT_TRUE(oapiGetFocusHeading(&hdg));
  EXPECT_EQ(hdg, sim::heading(v));
}

// A record's answers at once (asked first for a motion, they are worked out together from one
// vertical): each the host's own query for the motion as it is now, bit for bit.
void expect_flight_of_present_motion(const sim::Vessel &v) {
  const sim::KeptFlight f = sim::kept_flight(v);
  double lng = 0, lat = 0;
  sim::surface_coordinates(v, lng, lat);
  EXPECT_EQ(f.longitude, lng);
  EXPECT_EQ(f.latitude, lat);
  EXPECT_EQ(f.pitch, sim::pitch(v));
  EXPECT_EQ(f.bank, sim::bank(v));
  EXPECT_EQ(f.heading, sim::heading(v));
  EXPECT_EQ(f.altitude, sim::altitude(v));
}

TEST_F(FlightTest, KeptAnswersFollowEveryMoveOfTheMotion) {
  Heli h = focus_helicopter_in_flight();
  sim::Vessel &v = *h.v;
  VESSEL &a = api(&v);
  const struct {
    const char *move;
    std::function<void()> make;
  } moves[] = {
      {"placed in flight", [&] { sim::place_in_flight(v, -0.5, 0.1, 300.0, 2.5, -0.2, 0.4, Vec3(1, 5, 20)); }},
      {"a frame flown", [&] { world->step(); }},
      {"several frames flown", [&] { run(0.5); }},
      {"motion set", [&] {
         sim::Motion m = sim::motion_of(v);
         m.vel = -m.vel;
         m.rot = m.rot.transpose().eval();
         sim::set_motion(v, m);
       }},
      {"placed landed", [&] { sim::place_landed(v, 0.1, 0.1, 0.3); }},
      {"placed in flight from landed", [&] { sim::place_in_flight(v, 0.1, 0.1, 50.0, 0.3, 0.0, 0.0, Vec3(0, 0, 10)); }},
  };
  for (const auto &m : moves) {
    SCOPED_TRACE(m.move);
    expect_answers_of_present_motion(a, v);   // asked before, so kept
    expect_flight_of_present_motion(v);       // some known, the rest worked out
    m.make();
    expect_flight_of_present_motion(v);       // all worked out together
    expect_answers_of_present_motion(a, v);   // and kept for the queries one at a time
    m.make();
    expect_answers_of_present_motion(a, v);
  }
}

// The post-step reads the motion from before the step, and with it the answers kept for that
// motion before the step began; a write in the post-step and the commit that follows each give
// answers of their own motion, never ones worked out during the integration.
// A module's vessel object whose post-step runs a check.
class PostStepProbe : public VESSEL2 {
 public:
  PostStepProbe(OBJHANDLE h, std::function<void()> check) : VESSEL2(h), check_(std::move(check)) {}
  void clbkPostStep(double, double, double) override { check_(); }

 private:
  std::function<void()> check_;
};

TEST_F(FlightTest, KeptAnswersOfTheMotionBeforeTheStepHoldInThePostStep) {
  Heli h = focus_helicopter_in_flight();
  sim::Vessel &v = *h.v;
  VESSEL &a = api(&v);
  for (bool write_in_post_step : {false, true}) {
    SCOPED_TRACE(write_in_post_step ? "motion written in the post-step" : "motion only read");
    const double pitch_before = a.GetPitch(), airspeed_before = a.GetAirspeed();
    int post_steps = 0;
    PostStepProbe probe(static_cast<OBJHANDLE>(&v), [&] {
      ++post_steps;
      EXPECT_EQ(a.GetPitch(), pitch_before) << "the motion from before the step";
      EXPECT_EQ(a.GetAirspeed(), airspeed_before);
      expect_answers_of_present_motion(a, v);
      if (write_in_post_step) {
        sim::Motion m = sim::motion_of(v);
        m.vel = 2.0 * m.vel;
        m.rot = m.rot.transpose().eval();
        sim::set_motion(v, m);
        expect_answers_of_present_motion(a, v);
      }
    });
    world->set_module_object(v, &probe);
    world->step();
    world->set_module_object(v, nullptr);
    ASSERT_EQ(post_steps, 1);
    EXPECT_NE(a.GetAirspeed(), airspeed_before) << "the new motion after the commit";
    expect_answers_of_present_motion(a, v);
  }
}

#ifdef TAVRIN_CHECK_KEPT_ANSWERS
// The checked build's net under the kept answers: a motion written behind the generation's back.
TEST_F(FlightTest, AMotionWrittenWithoutItsGenerationStopsTheCheckedBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sim::Vessel &v = *store();
  sim::place_in_flight(v, 0.0, 0.0, 1000.0, 0.0, 0.0, 0.0, Vec3(0, 0, 50));
  VESSEL &a = api(&v);
  EXPECT_EQ(a.GetAltitude(), sim::altitude(v));
  EXPECT_DEATH(
      {
        v.pos *= 1.5;
        a.GetAltitude();
      },
      "kept altitude .* without Vessel::motion_changed");
}
#endif

}  // namespace
}  // namespace test
