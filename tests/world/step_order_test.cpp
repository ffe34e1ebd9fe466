// The order of a frame: pre-step callbacks, the physics, post-step callbacks that still read the
// state from before the physics, then the new state.
#include <vector>

#include "tests/world/flight_fixture.h"

namespace test {
namespace {

using sim::Vec3;

// A module's vessel object that records what its callbacks read.
class Probe : public VESSEL2 {
 public:
  explicit Probe(OBJHANDLE h) : VESSEL2(h) {}
  void clbkPreStep(double, double, double) override { pre.push_back(read()); }
  void clbkPostStep(double, double, double) override { post.push_back(read()); }

  struct Reading {
    Vec3 rpos, rvel, vrot, nose;
    double altitude;
  };
  Reading read() const {
    VESSELSTATUS2 vs{};
    vs.version = 2;
    GetStatusEx(&vs);
    VECTOR3 nose;
    Local2Rel(_V(0, 0, 10), nose);
    return {sim::to_vec(vs.rpos), sim::to_vec(vs.rvel), sim::to_vec(vs.vrot), sim::to_vec(nose), GetAltitude()};
  }
  std::vector<Reading> pre, post;
};

TEST_F(FlightTest, PostStepReadsTheStateFromBeforeThePhysicsWhichThenBecomesCurrent) {
  sim::Vessel *v = store();
  sim::place_in_flight(*v, 0.1, 0.2, 500.0, 0.3, 0.2, 0.1, Vec3(1.0, -2.0, 60.0));
  v->omega = Vec3(0.1, -0.2, 0.3);
  Probe probe(static_cast<OBJHANDLE>(v));
  world->set_module_object(*v, &probe);
  std::vector<sim::Motion> at_physics;
  const auto fly = world->integrate;
  world->integrate = [&](sim::World &w, double dt) {
    at_physics.push_back(sim::motion_of(*v));
    fly(w, dt);
  };

  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const sim::Motion before = sim::motion_of(*v);
    world->step();
    ASSERT_EQ(probe.pre.size(), frame + 1u);
    ASSERT_EQ(probe.post.size(), frame + 1u);
    ASSERT_EQ(at_physics.size(), frame + 1u);
    EXPECT_EQ(at_physics.back().pos, before.pos) << "the pre-step ran before the physics";
    for (const Probe::Reading *r : {&probe.pre.back(), &probe.post.back()}) {
      EXPECT_EQ(r->rpos, before.pos);
      EXPECT_EQ(r->rvel, before.vel);
      EXPECT_EQ(r->vrot, before.omega);
      EXPECT_LT((r->nose - (before.pos + before.rot * Vec3(0, 0, 10))).norm(), 1e-9);
      EXPECT_DOUBLE_EQ(r->altitude, before.pos.norm() - world->planet.radius);
    }
    EXPECT_GT((v->pos - before.pos).norm(), 0.5) << "the new state is current after the step";
    EXPECT_NE(v->omega, before.omega);
  }
  world->set_module_object(*v, nullptr);   // not a module's object: nothing to hand back to a module at the end
}

// A landed vessel given a velocity by hand is held still by the physics: its post-step still reads
// the velocity it had, and only after the step is it at rest.
TEST_F(FlightTest, ALandedVesselHeldStillIsReadAsItWasUntilTheStepEnds) {
  sim::Vessel *v = store();
  sim::place_landed(*v, 0.1, 0.2, 0.0);
  const Vec3 pos = v->pos, drift = 0.01 * v->rot.col(2);
  v->vel = drift;
  Probe probe(static_cast<OBJHANDLE>(v));
  world->set_module_object(*v, &probe);
  world->step();
  ASSERT_EQ(probe.post.size(), 1u);
  EXPECT_EQ(probe.post.back().rvel, drift);
  EXPECT_TRUE(v->landed);
  EXPECT_EQ(v->vel, Vec3::Zero());
  EXPECT_EQ(v->pos, pos);
  world->set_module_object(*v, nullptr);
}

// A module's vessel object whose post-step destroys another vessel.
class Destroyer : public VESSEL2 {
 public:
  Destroyer(OBJHANDLE h, sim::World &w, sim::Vessel *victim) : VESSEL2(h), world_(w), victim_(victim) {}
  void clbkPostStep(double, double, double) override {
    if (victim_) world_.destroy_vessel(victim_);
    victim_ = nullptr;
  }

 private:
  sim::World &world_;
  sim::Vessel *victim_;
};

// Vessels the physics leaves as they are (landed, held still) are skipped when the new states
// are committed; a vessel destroyed by a post-step callback takes nothing with it: every other
// moving vessel, before and after it in the list, still gets its new state.
TEST_F(FlightTest, NewStatesReachEveryVesselLeftAroundIdleAndDestroyedOnes) {
  sim::Vessel *idle = store("idle");
  sim::Vessel *first = store("first");
  sim::Vessel *doomed = store("doomed");
  sim::Vessel *last = store("last");
  sim::place_landed(*idle, 0.0, 0.0, 0.0);
  for (sim::Vessel *v : {first, doomed, last}) sim::place_in_flight(*v, 0.1, 0.2, 500.0, 0, 0, 0, Vec3(0, 0, 60));
  Destroyer destroyer(static_cast<OBJHANDLE>(first), *world, doomed);
  world->set_module_object(*first, &destroyer);
  const sim::Motion idle_before = sim::motion_of(*idle);
  const Vec3 first_before = first->pos, last_before = last->pos;

  world->step();

  EXPECT_EQ(world->find_vessel("doomed"), nullptr);
  ASSERT_EQ(world->vessels.size(), 3u);
  EXPECT_TRUE(idle->landed);
  EXPECT_EQ(idle->pos, idle_before.pos);
  EXPECT_EQ(idle->rot, idle_before.rot);
  EXPECT_GT((first->pos - first_before).norm(), 0.5);
  EXPECT_GT((last->pos - last_before).norm(), 0.5) << "the vessel after the destroyed one moved on";
  world->set_module_object(*first, nullptr);
}

// The flight model is a plain function, a callable wrapping it, or none: without one the
// world's clock runs on and its vessels stay where they are.
TEST_F(FlightTest, AWorldFliesWithAnyFlightModelAndStaysFrozenWithout) {
  sim::Vessel *v = store();
  sim::place_in_flight(*v, 0.1, 0.2, 500.0, 0, 0, 0, Vec3(0, 0, 60));
  const auto fly = world->integrate;
  int wrapped = 0;
  world->integrate = [&](sim::World &w, double dt) {
    ++wrapped;
    fly(w, dt);
  };
  const Vec3 start = v->pos;
  world->step();
  EXPECT_EQ(wrapped, 1);
  EXPECT_NE(v->pos, start);
  world->integrate = nullptr;
  EXPECT_FALSE(world->integrate);
  const Vec3 held = v->pos;
  const double simt = world->simt;
  world->step();
  EXPECT_EQ(v->pos, held);
  EXPECT_GT(world->simt, simt);
  world->integrate = fly;
  world->step();
  EXPECT_EQ(wrapped, 1);
  EXPECT_NE(v->pos, held);
}

#ifdef TAVRIN_CHECK_KEPT_ANSWERS
// A frame without a module's vessel reads no record for the callbacks: a module object set on the
// record by hand, past the world, would lose its callbacks unseen, so the checked build stops.
TEST_F(FlightTest, AModuleObjectSetPastTheWorldStopsTheCheckedBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sim::Vessel *v = store();
  sim::place_in_flight(*v, 0.1, 0.2, 500.0, 0, 0, 0, Vec3(0, 0, 60));
  Probe probe(static_cast<OBJHANDLE>(v));
  EXPECT_DEATH(
      {
        v->iface = &probe;
        world->step();
      },
      "1 vessels have a module's object, 0 were given one");
}
#endif

}  // namespace
}  // namespace test
