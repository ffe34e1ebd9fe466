// Two helicopters of one build in one world: each has its own engine, spool and thrusters, and
// both use the module's one set of shared records.
#include "sim/world/animation_transforms.h"
#include "tests/flight/step_fixture.h"

namespace {

class TwoVesselsTest : public test::StepTest {
 protected:
  static sim::Thruster &rotor_of(const sim::Vessel &x) { return *x.group(THGROUP_HOVER)->thrusters[0]; }
};

TEST_F(TwoVesselsTest, SeparateEnginesSpoolsAndThrusters) {
  for (const char *b : test::kBuilds) {
    reset_world();
    SCOPED_TRACE(b);
    sim::Vessel *first = create(b, "First");
    sim::Vessel *second = create(b, "Second");   // has the focus: G goes to it
    first->landed = false;
    first->pos = first->pos.normalized() * (world->planet.radius + 500.0);   // clear of the ground
    steps(test::kRunDownSteps);
    press_g();
    steps(test::kSpoolUpSteps + 1);
    v = second;
    EXPECT_EQ(state(test::kRotorAtSpeed), 1.0);
    EXPECT_GT(rotor_of(*second).max0, 0.0);
    v = first;
    EXPECT_EQ(state(test::kRotorAtSpeed), 0.0) << "the first vessel's engine never started";
    EXPECT_EQ(rotor_of(*first).max0, 0.0);
    // each vessel's attitude thrusters follow its own ground contact
    for (int t = 1; t <= 12; ++t) {
      EXPECT_EQ(first->thrusters[t]->max0, 99000.0);
      EXPECT_EQ(second->thrusters[t]->max0, 0.0);
    }
  }
}

TEST_F(TwoVesselsTest, DestroyingOneLeavesTheOtherFlying) {
  sim::Vessel *first = create("TavrinArmed", "First");
  sim::Vessel *second = create("TavrinArmed", "Second");
  world->focus = first;
  steps(test::kRunDownSteps);
  press_g();
  world->destroy_vessel(first);
  world->focus = second;
  v = second;
  fly(500.0, 50.0);
  steps(test::kSpoolUpSteps + 2);
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(second->thrusters[t]->max0, 99000.0);
  EXPECT_EQ(rotor_of(*second).max0, 0.0) << "its engine is still off";
  // its own attitude-ball record is still there to be read
  second->animations[test::kAttitudePitch].state = 0.7;
  EXPECT_FALSE(sim::group_transform(*second, 2, 144).isApprox(sim::Transform::Identity()));

  // a vessel created later starts from the load values, not from what the others left
  press_g();
  steps(test::kSpoolUpSteps + 2);
  sim::Vessel *third = create("TavrinArmed", "Third");
  v = third;
  steps(1);
  EXPECT_EQ(rotor_of(*third).max0, 0.0);
  EXPECT_EQ(state(test::kRotorAtSpeed), 0.0);
}

TEST_F(TwoVesselsTest, SharedRecordsAreBuiltOnceAndThePitchRecordIsEachVesselsOwn) {
  for (const char *b : test::kBuilds) {
    reset_world();
    const sim::Vessel *first = create(b, "First");
    const sim::Vessel *second = create(b, "Second");
    ASSERT_EQ(first->components.size(), 23u);
    ASSERT_EQ(second->components.size(), 23u);
    for (size_t i = 0; i < 23; ++i) {
      const bool pitch = first->components[i]->anim == test::kAttitudePitch;
      if (pitch) {
        EXPECT_NE(first->components[i]->trans, second->components[i]->trans) << b;
      } else {
        EXPECT_EQ(first->components[i]->trans, second->components[i]->trans) << b << " component " << i;
      }
    }
  }
}

}  // namespace
