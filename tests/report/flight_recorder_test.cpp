// Every vessel's flight events, from states placed frame by frame with the physics frozen: what
// counts as a touchdown, an impact, a bounce and a lift-off, and when the engine and the
// envelope limit are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sim/report/event_log.h"
#include "sim/report/flight_recorder.h"
#include "sim/world/kinematics.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

class FlightEventsTest : public FlightTest {
 protected:
  void SetUp() override { start(); }

  // A fresh world and record: the store 10 m above the ground, the physics frozen.
  void start() {
    reset(60.0);
    world->settings.physics = false;
    v = store("s");
    sim::place_landed(*v, 0.2, 0.3, 0);
    v->landed = false;
    ground = v->pos;
    up = v->pos.normalized();
    v->pos = ground + 10.0 * up;
    events = std::make_unique<sim::report::EventLog>("");
    recorder = std::make_unique<sim::report::FlightRecorder>("", *events);
    recorder->add(*world, *v, true);
  }

  // One frame with the vessel `height` above its resting place, moving at `vspeed` [m, m/s].
  void frame(double height, double vspeed) {
    v->pos = ground + height * up;
    v->vel = vspeed * up;
    world->step();
    recorder->frame(*world);
  }
  // Frames for `seconds` at a fixed height.
  void hold(double height, double seconds) {
    for (double t = 0; t < seconds; t += world->step_length()) frame(height, 0);
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto &e : events->events()) out.push_back(e["type"]);
    return out;
  }

  sim::Vessel *v = nullptr;
  sim::Vec3 ground, up;
  std::unique_ptr<sim::report::EventLog> events;
  std::unique_ptr<sim::report::FlightRecorder> recorder;
};

TEST_F(FlightEventsTest, ContactIsATouchdownOrAnImpactByTheDescentBeforeIt) {
  for (const double descent : {1.0, 5.0}) {
    start();
    hold(10, 1);
    frame(1.0, -descent);
    frame(-0.01, -descent);   // in contact
    hold(-0.01, 1);
    ASSERT_EQ(events->events().size(), 1u) << descent;
    const auto &e = events->events()[0];
    EXPECT_EQ(e["type"], descent > sim::report::kImpactSpeed ? "impact" : "touchdown");
    EXPECT_EQ(e["vessel"], "s");
    EXPECT_NEAR(e["vspeed_mps"].get<double>(), -descent, 1e-9) << "the vertical speed on the frame before contact";
    EXPECT_EQ(e["frame"], 62);
  }
}

TEST_F(FlightEventsTest, ImpactsAndEnvelopeLimitsReachTheVesselsOutcome) {
  hold(10, 0.5);
  frame(1.0, -4);
  frame(-0.01, -4);         // a hard impact
  hold(2.0, 1.0);           // aloft again
  frame(1.0, -20);
  frame(-0.01, -20);        // a crash
  hold(-0.01, 0.5);
  v->cw[0] = 999;           // held at the envelope's limit
  hold(-0.01, 0.1);
  const auto outcomes = recorder->outcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  const sim::report::VesselOutcome &o = outcomes[0];
  ASSERT_EQ(o.impacts_total, 2);
  ASSERT_EQ(o.impacts.size(), 2u);
  EXPECT_NEAR(o.impacts[0].vspeed, -4, 1e-9);
  EXPECT_NEAR(o.hardest_impact()->vspeed, -20, 1e-9);
  EXPECT_TRUE(o.crashed()) << "20 m/s down is more than a hard impact";
  EXPECT_TRUE(o.contact_at_end);
  EXPECT_EQ(o.envelope_limits_total, 1);
}

TEST_F(FlightEventsTest, ABounceIsNoLiftOffAndAStayAloftIs) {
  hold(10, 1);
  hold(-0.01, 1);          // touchdown
  hold(0.5, 0.3);          // a hop shorter than a bounce
  hold(-0.01, 1);
  EXPECT_EQ(types(), (std::vector<std::string>{"touchdown"}));
  const double left = world->simt + world->step_length();   // the first frame off the ground
  hold(2.0, 1.0);          // aloft for longer
  EXPECT_EQ(types(), (std::vector<std::string>{"touchdown", "lift_off"}));
  EXPECT_NEAR(events->events()[1]["left_ground_s"].get<double>(), left, 1e-6) << "when it left the ground";
  hold(-0.01, 1);
  EXPECT_EQ(types(), (std::vector<std::string>{"touchdown", "lift_off", "touchdown"}));
}

// A store at rest is passed over while it stays where it rests; once it is moved or lifted its
// record follows again.
TEST_F(FlightEventsTest, ARestingStoreIsRecordedAgainOnceMovedOrLifted) {
  const auto rest = [&](double lat, double seconds) {
    sim::place_landed(*v, 0.2, lat, 0);
    for (double t = 0; t < seconds; t += world->step_length()) {
      world->step();
      recorder->frame(*world);
    }
  };
  const auto last_lat = [&] { return recorder->tracks().front().points.back()[2]; };
  rest(0.3, 2.0);
  EXPECT_NEAR(last_lat(), 0.3 * 180 / M_PI, 1e-9);
  rest(0.31, 1.0);
  EXPECT_NEAR(last_lat(), 0.31 * 180 / M_PI, 1e-9) << "the track follows it to its new place";
  v->landed = false;
  hold(20.0, 1.0);
  EXPECT_EQ(types(), (std::vector<std::string>{"touchdown", "landed", "lift_off"}));
  EXPECT_GT(recorder->outcomes().front().figures.max_altitude, 19.0);
}

TEST_F(FlightEventsTest, EngineStartAndStopAndTheEnvelopeLimitHoldingThrustBack) {
  VESSEL &a = api(v);
  PROPELLANT_HANDLE fuel = a.CreatePropellantResource(100.0);
  THRUSTER_HANDLE th = a.CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 0.0, fuel, 1000.0);
  a.CreateThrusterGroup(&th, 1, THGROUP_HOVER);
  hold(10, 0.1);
  a.SetThrusterMax0(th, 5000.0);
  hold(10, 0.1);
  // at the limit the module takes the thrust away and raises the drag: no engine stop
  a.SetCW(999, 999, 999, 999);
  a.SetThrusterMax0(th, 0.0);
  hold(10, 0.1);
  a.SetCW(0.3, 0.3, 1, 1);
  a.SetThrusterMax0(th, 5000.0);
  hold(10, 0.1);
  v->propellants.front()->mass = 0.0;   // burned out
  hold(10, 0.1);
  EXPECT_EQ(types(), (std::vector<std::string>{"engine_start", "envelope_limit_entered", "envelope_limit_left",
                                               "engine_stop"}));
  EXPECT_EQ(events->events()[1]["cw_max"], 999.0);
}

}  // namespace
}  // namespace test
