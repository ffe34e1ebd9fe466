// The physical model each build gives the host in clbkSetClassCaps, read back from the host's
// records of the vessel.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/host_fixture.h"

namespace {

using sim::Vec3;
using ::testing::ElementsAreArray;

class ClassCapsTest : public test::HostTest {};

// The comparison is exact, with no tolerance, so a parameter that differs in its last bit fails.
// The vector is transposed in the message to keep it on one line.
void expect_vec(const Vec3 &got, const Vec3 &want, const std::string &what) {
  EXPECT_EQ(got, want) << what << ": got (" << got.transpose() << ")";
}

// The host calls of clbkSetClassCaps, from SetSize up to the mesh set.
std::vector<std::string> class_caps_calls(const sim::Journal &j, const std::string &vessel) {
  std::vector<std::string> out;
  // This stays false until the vessel's first SetSize, so calls made before it are left out and a
  // mesh call before it can't end the list.
  bool in = false;
  for (const auto &e : j.entries) {
    if (e.vessel != vessel) continue;
    if (e.call == "SetSize") in = true;
    // The break comes before the push, so the mesh call that ends the sequence isn't part of the
    // result. If no mesh call follows, the rest of the vessel's entries are returned.
    if (in && (e.call == "AddMesh" || e.call == "ClearMeshes")) break;
    if (in) out.push_back(e.call);
  }
  return out;
}

TEST_F(ClassCapsTest, OneStraightSequenceEndingWithTheMeshSet) {
  for (const char *b : test::kBuilds) {
    reset_world();
    // The calls under test are made while the vessel is being created, so the journal must be on
    // before create.
    world->journal.enabled = true;
    create(b);
    std::vector<std::string> want = {
        "SetSize", "SetEmptyMass", "SetCW", "SetWingAspect", "SetWingEffectiveness", "SetCrossSections",
        "SetRotDrag", "SetPitchMomentScale", "SetBankMomentScale", "SetPMI", "SetTrimScale", "SetCameraOffset",
        "SetTouchdownPoints", "CreateAirfoil", "CreateAirfoil", "CreateControlSurface",
        "CreatePropellantResource"};
    // The list above holds the one resource common to all builds; TavrinTanks makes two more,
    // which gives three in a row.
    if (std::string(b) == "TavrinTanks") want.insert(want.end(), 2, "CreatePropellantResource");
    want.insert(want.end(), {"CreateThruster", "CreateThrusterGroup"});
    // Each attitude group is made right after its own two thrusters, so twelve thrusters followed
    // by six groups would fail. With the rotor this comes to 1 + 6 * 2 = 13 thrusters in 7 groups.
    for (int pair = 0; pair < 6; ++pair) want.insert(want.end(), {"CreateThruster", "CreateThruster", "CreateThrusterGroup"});
    want.insert(want.end(), {"AddBeacon", "AddBeacon"});
    EXPECT_THAT(class_caps_calls(world->journal, "Tavrin"), ElementsAreArray(want)) << b;

    // nothing but the mesh set follows, up to clbkPostCreation (which connects the sound)
    const auto calls = world->journal.calls();
    // The search runs backwards to find the last AddBeacon. base() of a reverse iterator points
    // one element further on, so the scan below begins with the call after it.
    const auto last_beacon = std::find(calls.rbegin(), calls.rend(), "AddBeacon");
    // The first GetHandle after the beacons marks the start of clbkPostCreation. Without one the
    // search gives calls.end() and the loop checks everything that is left.
    const auto post_creation = std::find(last_beacon.base(), calls.end(), "GetHandle");
    for (auto it = last_beacon.base(); it != post_creation; ++it)
      EXPECT_TRUE(*it == "AddMesh" || *it == "ClearMeshes" || *it == "SetMeshVisibilityMode") << b << ": " << *it;
  }
}

TEST_F(ClassCapsTest, PhysicalParametersAsTheHostHoldsThem) {
  for (const char *b : test::kBuilds) {
    reset_world();
    const sim::Vessel &v = *create(b);
    SCOPED_TRACE(b);
    EXPECT_EQ(v.size, 8.0);
    EXPECT_EQ(v.empty_mass, 15000.0);
    EXPECT_THAT(v.cw, ElementsAreArray({0.3, 0.3, 2.0, 1.4}));
    EXPECT_EQ(v.wing_aspect, 0.0);
    EXPECT_EQ(v.wing_effectiveness, 0.0);
    expect_vec(v.cross_sections, Vec3(53.0, 186.9, 25.9), "cross sections");
    expect_vec(v.rot_drag, Vec3(3.5, 3.5, 3.5), "rotational drag");
    EXPECT_EQ(v.pitch_moment_scale, 0.00005);
    EXPECT_EQ(v.yaw_moment_scale, 0.00005);
    expect_vec(v.pmi, Vec3(15.5, 22.1, 7.7), "PMI");
    EXPECT_EQ(v.trim_scale, 0.05);
    expect_vec(v.camera_offset, Vec3(0.0, 0.05, 2.7), "camera");
    expect_vec(v.touchdown[0], Vec3(0.0, -2.75, 9.0), "front touchdown point");
    expect_vec(v.touchdown[1], Vec3(-4.0, -1.45, -5.0), "rear left touchdown point");
    expect_vec(v.touchdown[2], Vec3(4.0, -1.45, -5.0), "rear right touchdown point");

    ASSERT_EQ(v.airfoils.size(), 2u);
    // Listed in the order of creation, vertical first. coefficients_test.cpp picks its two
    // function pointers by the same indices.
    const struct {
      AIRFOIL_ORIENTATION orientation;
      Vec3 ref;
      double chord, area, aspect;
    } airfoils[2] = {{LIFT_VERTICAL, Vec3(0, 0, -0.5), 20.0, 270.0, 2.266},
                     {LIFT_HORIZONTAL, Vec3(0, 0, -4.0), 20.0, 50.0, 1.5}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(v.airfoils[i].orientation, airfoils[i].orientation);
      expect_vec(v.airfoils[i].ref, airfoils[i].ref, "airfoil reference point");
      EXPECT_EQ(v.airfoils[i].chord, airfoils[i].chord);
      EXPECT_EQ(v.airfoils[i].area, airfoils[i].area);
      EXPECT_EQ(v.airfoils[i].aspect, airfoils[i].aspect);
      EXPECT_NE(v.airfoils[i].cf, nullptr);
    }
    // The coefficient function isn't told which airfoil it is called for, so lift and drag can
    // differ between the two only if the pointers do.
    EXPECT_NE(v.airfoils[0].cf, v.airfoils[1].cf);

    ASSERT_EQ(v.control_surfaces.size(), 1u);
    const sim::ControlSurface &e = v.control_surfaces[0];
    EXPECT_EQ(e.type, AIRCTRL_ELEVATOR);
    EXPECT_EQ(e.area, 1.5);
    EXPECT_EQ(e.dCl, 0.33);
    expect_vec(e.ref, Vec3(0, 0, -10.0), "elevator reference point");
    EXPECT_EQ(e.axis, AIRCTRL_AXIS_XPOS);
    // The handle is used as an index in the next lines, so one that is out of range has to end the
    // test here.
    ASSERT_LT(e.anim, v.animations.size());
    EXPECT_EQ(v.animations[e.anim].defstate, 0.5) << "the elevator animation, neutral at 0.5";
    ASSERT_EQ(v.animations[e.anim].components.size(), 2u);
    EXPECT_EQ(v.animations[e.anim].components[0]->trans->grp[0], 200u);
  }
}

TEST_F(ClassCapsTest, PropellantAndMassByBuild) {
  // The mass is the empty mass plus full resources: 15000 + 33000 = 48000 kg, and with the two
  // extra resources of TavrinTanks 48000 + 2 * 20000 = 88000 kg.
  const struct {
    const char *build;
    size_t resources;
    double mass;
  } cases[] = {{"TavrinArmed", 1, 48000.0}, {"TavrinClean", 1, 48000.0}, {"TavrinTanks", 3, 88000.0}};
  for (const auto &c : cases) {
    reset_world();
    const sim::Vessel &v = *create(c.build);
    SCOPED_TRACE(c.build);
    ASSERT_EQ(v.propellants.size(), c.resources);
    EXPECT_EQ(v.propellants[0]->maxmass, 33000.0);
    EXPECT_EQ(v.propellants[0]->mass, 33000.0) << "created full";
    // Resource 0 is the main one, checked above, so the loop starts at 1 and does nothing for the
    // builds with a single resource.
    for (size_t i = 1; i < v.propellants.size(); ++i) {
      EXPECT_EQ(v.propellants[i]->maxmass, 20000.0);
      EXPECT_EQ(v.propellants[i]->mass, 20000.0);
    }
    for (const auto &p : v.propellants) EXPECT_EQ(p->efficiency, 1.0);
    EXPECT_EQ(v.mass(), c.mass);
    EXPECT_EQ(v.thrusters.size(), 13u);
    for (const auto &t : v.thrusters) {
      EXPECT_EQ(t->res, v.propellants[0].get()) << "every thruster draws on the main resource";
      EXPECT_EQ(t->isp0, 50000.0);
      EXPECT_EQ(t->isp_ref, 0.0);
      EXPECT_EQ(t->p_ref, 101400.0);
    }
  }
}

TEST_F(ClassCapsTest, RotorAloneInTheHoverGroupWithNoThrustUntilTheEngineStarts) {
  for (const char *b : test::kBuilds) {
    reset_world();
    const sim::Vessel &v = *create(b);
    const sim::ThrusterGroup *hover = v.group(THGROUP_HOVER);
    ASSERT_NE(hover, nullptr) << b;
    ASSERT_EQ(hover->thrusters.size(), 1u) << b;
    const sim::Thruster &rotor = *hover->thrusters[0];
    // Zero is only the limit at creation. The engine command raises it, to 550000 or 950000 N
    // depending on the build, as time_step_test.cpp checks.
    EXPECT_EQ(rotor.max0, 0.0) << b;
    expect_vec(rotor.pos, Vec3(0, 0, 0), "rotor position");
    expect_vec(rotor.dir, Vec3(0, 1, 0), "rotor direction");
  }
}

// Each pair pushes in opposite directions at opposite ends of an axis 3 m from the centre: no
// net force, a torque about one axis only, and each pair the reverse of its opposite.
TEST_F(ClassCapsTest, AttitudePairsArePureRotations) {
  // Opposite rotations are neighbours, at indices 0 and 1, 2 and 3, 4 and 5. The checks after the
  // loop depend on that order.
  const struct {
    THGROUP_TYPE type;
    Vec3 pos0, dir0, pos1, dir1;
  } pairs[] = {
      {THGROUP_ATT_PITCHUP, Vec3(0, 0, 3), Vec3(0, 1, 0), Vec3(0, 0, -3), Vec3(0, -1, 0)},
      {THGROUP_ATT_PITCHDOWN, Vec3(0, 0, -3), Vec3(0, 1, 0), Vec3(0, 0, 3), Vec3(0, -1, 0)},
      {THGROUP_ATT_BANKLEFT, Vec3(0, -3, 0), Vec3(1, 0, 0), Vec3(0, 3, 0), Vec3(-1, 0, 0)},
      {THGROUP_ATT_BANKRIGHT, Vec3(0, 3, 0), Vec3(1, 0, 0), Vec3(0, -3, 0), Vec3(-1, 0, 0)},
      {THGROUP_ATT_YAWLEFT, Vec3(0, 0, -3), Vec3(1, 0, 0), Vec3(0, 0, 3), Vec3(-1, 0, 0)},
      {THGROUP_ATT_YAWRIGHT, Vec3(0, 0, 3), Vec3(1, 0, 0), Vec3(0, 0, -3), Vec3(-1, 0, 0)},
  };
  const sim::Vessel &v = *create("TavrinTanks");
  Vec3 torque[6];
  for (int k = 0; k < 6; ++k) {
    const sim::ThrusterGroup *g = v.group(pairs[k].type);
    ASSERT_NE(g, nullptr) << pairs[k].type;
    ASSERT_EQ(g->thrusters.size(), 2u);
    const sim::Thruster &a = *g->thrusters[0], &b = *g->thrusters[1];
    expect_vec(a.pos, pairs[k].pos0, "element 0 position");
    expect_vec(a.dir, pairs[k].dir0, "element 0 direction");
    expect_vec(b.pos, pairs[k].pos1, "element 1 position");
    expect_vec(b.dir, pairs[k].dir1, "element 1 direction");
    EXPECT_EQ(a.max0, 99000.0);
    EXPECT_EQ(b.max0, 99000.0);
    EXPECT_EQ(a.dir + b.dir, Vec3::Zero()) << "no net force";
    // Torque per unit of thrust, as lever arm cross direction. For pitch up, (0, 0, 3) x (0, 1, 0)
    // = (-3, 0, 0), and the other end, (0, 0, -3) x (0, -1, 0), gives (-3, 0, 0) too. The two add
    // up to (-6, 0, 0), whose length is the 6 expected below.
    torque[k] = a.pos.cross(a.dir) + b.pos.cross(b.dir);
    EXPECT_EQ(torque[k].norm(), 6.0);
  }
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // The cross product of a non-zero torque with an axis vanishes only if the two are parallel.
  // Checking entries 0, 2 and 4 is enough, because the equalities below make each odd entry the
  // reverse of its neighbour.
  EXPECT_EQ(torque[0].cross(x), Vec3::Zero()) << "pitch about x";
  EXPECT_EQ(torque[2].cross(z), Vec3::Zero()) << "bank about z";
  EXPECT_EQ(torque[4].cross(y), Vec3::Zero()) << "yaw about y";
  EXPECT_EQ(torque[0], -torque[1]);
  EXPECT_EQ(torque[2], -torque[3]);
  EXPECT_EQ(torque[4], -torque[5]);
}

TEST_F(ClassCapsTest, BeaconRecordsOutliveTheCallAndAreSharedByTheModule) {
  sim::Vessel *first = create("TavrinArmed", "First");
  sim::Vessel *second = create("TavrinArmed", "Second");
  ASSERT_EQ(first->beacons.size(), 2u);
  const struct {
    Vec3 pos, col;
  } want[2] = {{Vec3(2.05, -0.55, 1.38), Vec3(0.043, 0.161, 0.992)},
               {Vec3(-2.05, -0.55, 1.38), Vec3(0.988, 0.133, 0.133)}};
  for (int i = 0; i < 2; ++i) {
    const BEACONLIGHTSPEC &b = *first->beacons[i].spec;
    EXPECT_EQ(b.shape, BEACONSHAPE_STAR);
    expect_vec(sim::to_vec(*b.pos), want[i].pos, "beacon position");
    expect_vec(sim::to_vec(*b.col), want[i].col, "beacon colour");
    EXPECT_EQ(b.size, 0.19);
    EXPECT_EQ(b.falloff, 0.6);
    EXPECT_EQ(b.period, 1.13);
    EXPECT_EQ(b.duration, 0.05);
    EXPECT_EQ(b.tofs, 0.6);
    EXPECT_TRUE(b.active);
    // This compares addresses, not contents: two equal copies, one for each vessel, would fail.
    EXPECT_EQ(second->beacons[i].spec, first->beacons[i].spec) << "one record per module";
  }
  // The host's beacon entry holds a pointer to the record. If the record went away with a vessel,
  // the read below would go through a dangling pointer.
  world->destroy_vessel(second);
  EXPECT_EQ(first->beacons[0].spec->pos->x, 2.05) << "still readable after the other vessel went";
}

}  // namespace
