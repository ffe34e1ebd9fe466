// The nineteen animations as the host holds them after construction, and how the host turns
// their states into group transforms.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/world/animation_transforms.h"
#include "tests/flight/step_fixture.h"

namespace {

using sim::Vec3;
using test::Anim;

const double kDegree = 3.14159265358979 / 180.0;
const UINT kBody = 0, kCockpit = 99;   // kCockpit stands for the build's cockpit mesh

struct Component {
  Anim anim;
  UINT mesh;
  std::vector<UINT> groups;
  Vec3 ref, axis;   // rotations
  double degrees;
  Vec3 shift;       // translations
};

std::vector<UINT> range(UINT from, UINT to) {
  std::vector<UINT> g;
  for (UINT i = from; i <= to; ++i) g.push_back(i);
  return g;
}

Component rot(Anim a, UINT mesh, std::vector<UINT> g, Vec3 ref, Vec3 axis, double deg) {
  return {a, mesh, std::move(g), ref, axis, deg, Vec3::Zero()};
}
Component push(Anim a, std::vector<UINT> g) {
  return {a, kCockpit, std::move(g), Vec3::Zero(), Vec3::Zero(), 0.0, Vec3(0, 0, -0.002)};
}

// In the order the host receives them: the attitude ball's bank component before its pitch.
std::vector<Component> definitions(double pitch_needle_sweep) {
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const Vec3 altimeter(0.3197565, -0.1322107, -0.429454), ball(0.2455672, -0.06110293, -0.418799),
      clock(-0.3104745, -0.04927659, -0.4356258);
  using namespace test;
  return {
      rot(kWheels, kBody, {141}, Vec3(-0.8, -1.85, 2.11), x, 360),
      rot(kWheels, kBody, {142}, Vec3(0.8, -1.85, 2.11), x, 360),
      rot(kWheels, kBody, {66}, Vec3(0, -1.2, -6.35), x, 360),
      rot(kRotor, kBody, range(175, 199), Vec3(0, 0.76, 1.299), y, 360),
      rot(kRotor, kBody, {213, 214, 215, 216, 217}, Vec3(-0.34, 1.13, -5.99), x, 360),
      rot(kElevator, kBody, {200, 201}, Vec3(0, -0.42, -5.71), x, 25),
      rot(kElevator, kBody, {209}, Vec3(0, -0.4, -5.5), x, 22),
      rot(kRotorGaugeLeft, kCockpit, {146}, Vec3(-0.336908, -0.1268534, -0.4351586), z, 80),
      rot(kRotorGaugeRight, kCockpit, {147}, Vec3(-0.2856701, -0.1270358, -0.4351586), z, -80),
      push(kRotorAtSpeed, range(129, 133)),
      push(kKillrot, range(152, 157)),
      push(kHoldalt, range(158, 163)),
      push(kHlevel, range(164, 169)),
      rot(kPitchNeedle, kCockpit, {181}, Vec3(0.1776134, 0.08121542, -0.429029), z, pitch_needle_sweep),
      rot(kAltimeterFine, kCockpit, {141}, altimeter, z, -360),
      rot(kAltimeterCoarse, kCockpit, {142}, altimeter, z, -360),
      rot(kCompass, kCockpit, {151}, Vec3(0.246866, -0.1334656, -0.427275), z, 360),
      rot(kAttitudeBank, kCockpit, {145}, ball, z, -360),
      rot(kAttitudePitch, kCockpit, {144}, ball, x, -360),
      rot(kClockSeconds, kCockpit, {143}, clock, z, -360),
      rot(kClockMinutes, kCockpit, {138}, clock, z, -360),
      rot(kClockHours, kCockpit, {139}, clock, z, -360),
      rot(kAirspeed, kCockpit, {149}, Vec3(0.3186386, -0.06119732, -0.4299405), z, 360),
  };
}

class AnimationsTest : public test::StepTest {};

TEST_F(AnimationsTest, EveryComponentAsDefinedForEachBuild) {
  const struct {
    const char *build;
    UINT cockpit;
    double sweep;
  } builds[] = {{"TavrinArmed", 2, -333}, {"TavrinClean", 1, -222}, {"TavrinTanks", 1, -222}};
  for (const auto &b : builds) {
    reset_world();
    v = create(b.build);
    SCOPED_TRACE(b.build);
    ASSERT_EQ(v->animations.size(), 19u);
    const std::vector<Component> want = definitions(b.sweep);
    ASSERT_EQ(v->components.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const sim::AnimationComponent &c = *v->components[i];
      const Component &w = want[i];
      SCOPED_TRACE("component " + std::to_string(i));
      EXPECT_EQ(c.anim, w.anim);
      EXPECT_EQ(c.state0, 0.0);
      EXPECT_EQ(c.state1, 1.0);
      ASSERT_NE(c.trans, nullptr);
      EXPECT_EQ(c.trans->mesh, w.mesh == kCockpit ? b.cockpit : kBody);
      EXPECT_EQ(std::vector<UINT>(c.trans->grp, c.trans->grp + c.trans->ngrp), w.groups);
      if (w.shift != Vec3::Zero()) {
        ASSERT_EQ(c.trans->Type(), MGROUP_TRANSFORM::TRANSLATE);
        EXPECT_EQ(sim::to_vec(static_cast<const MGROUP_TRANSLATE *>(c.trans)->shift), w.shift);
      } else {
        ASSERT_EQ(c.trans->Type(), MGROUP_TRANSFORM::ROTATE);
        const auto *r = static_cast<const MGROUP_ROTATE *>(c.trans);
        EXPECT_EQ(sim::to_vec(r->ref), w.ref);
        EXPECT_EQ(sim::to_vec(r->axis), w.axis);
        EXPECT_EQ(r->angle, static_cast<float>(w.degrees * kDegree)) << "degrees converted in double, stored as float";
      }
      const bool child = w.anim == test::kAttitudePitch;
      EXPECT_EQ(c.parent != nullptr, child);
    }
    // the pitch component's parent is the bank component
    EXPECT_EQ(v->animations[test::kAttitudePitch].components[0]->parent,
              v->animations[test::kAttitudeBank].components[0]);
  }
}

TEST_F(AnimationsTest, InitialStatesBeforeAnyStep) {
  v = create("TavrinTanks");
  for (UINT a = 0; a < 19; ++a) {
    const bool centred = a == test::kElevator || a == test::kPitchNeedle || a == test::kAttitudePitch ||
                         a == test::kAttitudeBank;
    EXPECT_EQ(v->animations[a].state, centred ? 0.5 : 0.0) << "animation " << a;
    EXPECT_EQ(v->animations[a].defstate, v->animations[a].state);
  }
}

// The host's evaluation of the states: rotation about the reference point by angle x state,
// translation by shift x state.
TEST_F(AnimationsTest, StatesBecomeGroupTransforms) {
  v = create("TavrinClean");
  // a quarter turn of the rotor about the vertical axis through its hub
  v->animations[test::kRotor].state = 0.25;
  const sim::Transform t = sim::group_transform(*v, 0, 190);
  const Vec3 hub(0, 0.76, 1.299);
  EXPECT_LT((t * hub - hub).norm(), 1e-12) << "the hub stays put";
  EXPECT_LT((t * (hub + Vec3(1, 0, 0)) - (hub + Vec3(0, 0, -1))).norm(), 1e-6);
  EXPECT_LT((sim::group_transform(*v, 0, 215) * Vec3(-0.34, 1.13, -4.99) - Vec3(-0.34, 1.13, -5.99) -
             Vec3(0, -1, 0)).norm(), 1e-6) << "tail rotor: a quarter turn about x";

  // an indicator half pressed
  v->animations[test::kKillrot].state = 0.5;
  EXPECT_LT((sim::group_transform(*v, 1, 155).translation() - Vec3(0, 0, -0.001)).norm(), 1e-15);
  // a group of the same number on another mesh does not move
  EXPECT_TRUE(sim::group_transform(*v, 0, 155).isApprox(sim::Transform::Identity()));
}

// The ball's pitch component is the bank component's child: banking alone turns the pitch axis.
TEST_F(AnimationsTest, BankingTheAttitudeBallTurnsItsPitchAxis) {
  v = create("TavrinArmed");
  const UINT cockpit = 2, pitch_group = 144, bank_group = 145;
  const sim::Transform pitch_before = sim::group_transform(*v, cockpit, pitch_group);

  // pitch alone moves only the pitch group
  v->animations[test::kAttitudePitch].state = 0.6;
  const sim::Transform bank_at_rest = sim::group_transform(*v, cockpit, bank_group);
  EXPECT_FALSE(sim::group_transform(*v, cockpit, pitch_group).isApprox(pitch_before));
  v->animations[test::kAttitudePitch].state = 0.5;
  EXPECT_TRUE(sim::group_transform(*v, cockpit, bank_group).isApprox(bank_at_rest));

  // bank alone moves both groups, and the pitch group's own rotation axis is the ball's x axis
  // turned by the bank
  v->animations[test::kAttitudeBank].state = 0.75;
  v->animations[test::kAttitudePitch].state = 0.6;
  const sim::Transform bank = sim::group_transform(*v, cockpit, bank_group);
  const sim::Transform both = sim::group_transform(*v, cockpit, pitch_group);
  EXPECT_FALSE(bank.isApprox(bank_at_rest));
  const Eigen::AngleAxisd own(Eigen::Matrix3d(both.linear() * bank.linear().transpose()));
  const Vec3 turned_x = bank.linear() * Vec3(1, 0, 0);
  EXPECT_NEAR(std::abs(own.axis().dot(turned_x)), 1.0, 1e-9);
  EXPECT_NEAR(turned_x.y(), 1.0, 1e-6) << "at -270 deg of bank the ball's x axis points up";
  // the ball's centre stays put under both
  const Vec3 centre(0.2455672, -0.06110293, -0.418799);
  EXPECT_LT((both * centre - centre).norm(), 1e-12);
}

}  // namespace
