// The generated meshes fit the module: in every build, each group that an animation component
// or the virtual cockpit names exists in the mesh at that index, has that number in the
// simulator too (which drops empty groups and renumbers the later ones), and carries geometry
// that shows the motion: it moves when its animation does, turns about a point inside it, needles start
// at their pivots, wheels and rotors are centred on their axes, displays are flat panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "sim/world/animation_transforms.h"
#include "tests/support/host_fixture.h"

namespace {

using sim::Vec3;

const double kTwoPi = 6.283185307179586;

// Groups drawn as needles: each must have a vertex on its component's pivot.
const UINT kNeedleGroups[] = {146, 147, 181, 141, 142, 143, 138, 139, 149};

// The simulator's number for each group of the mesh file at `path`, counted from the file's
// GEOM lines as the simulator keeps groups: one without vertices or triangles is dropped (-1)
// and every later group moves down one place.
std::vector<int> simulator_numbers(const std::string &path) {
  std::ifstream in(path);
  std::vector<int> out;
  int kept = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("GEOM ", 0) != 0) continue;
    std::istringstream counts(line.substr(5));
    unsigned long vertices = 0, triangles = 0;
    counts >> vertices >> triangles;
    out.push_back(vertices > 0 && triangles > 0 ? kept++ : -1);
  }
  return out;
}

class MeshGroupsTest : public test::HostTest, public ::testing::WithParamInterface<const char *> {
 protected:
  sim::Vessel *heli = nullptr;
  void SetUp() override {
    HostTest::SetUp();
    heli = create(GetParam());
    world->enter_cockpit();
  }

  const sim::mesh::Group *group(UINT mesh, UINT g) const {
    if (mesh >= heli->meshes.size() || !heli->meshes[mesh].mesh) return nullptr;
    const auto &groups = heli->meshes[mesh].mesh->geometry.groups;
    return g < groups.size() ? &groups[g] : nullptr;
  }

  // Where the simulator would find group `g` of mesh `mesh`; -1 if it drops the group.
  int simulator_number(UINT mesh, UINT g) {
    const std::string &path = heli->meshes.at(mesh).mesh->path;
    auto it = numbers_.find(path);
    if (it == numbers_.end()) it = numbers_.emplace(path, simulator_numbers(path)).first;
    return g < it->second.size() ? it->second[g] : -1;
  }

  static std::vector<Vec3> points(const sim::mesh::Group &g) {
    std::vector<Vec3> out;
    for (const auto &v : g.vertices) out.emplace_back(v.pos[0], v.pos[1], v.pos[2]);
    return out;
  }

  // The group's vertices where the animations put them with `anim` at `state`.
  std::vector<Vec3> posed(const sim::AnimationComponent &c, UINT g, double state) {
    heli->animations[c.anim].state = state;
    const sim::Transform t = sim::group_transform(*heli, c.trans->mesh, g);
    std::vector<Vec3> out;
    for (const Vec3 &p : points(*group(c.trans->mesh, g))) out.push_back(t * p);
    return out;
  }

 private:
  std::map<std::string, std::vector<int>> numbers_;
};

TEST_P(MeshGroupsTest, EveryAnimatedGroupExistsAndMovesVisibly) {
  ASSERT_EQ(heli->components.size(), 23u);
  for (const auto &cp : heli->components) {
    const sim::AnimationComponent &c = *cp;
    const MGROUP_TRANSFORM &tr = *c.trans;
    const bool rotation = tr.Type() == MGROUP_TRANSFORM::ROTATE;
    Vec3 sum = Vec3::Zero();
    size_t count = 0;
    for (UINT k = 0; k < tr.ngrp; ++k) {
      const UINT g = tr.grp[k];
      const sim::mesh::Group *grp = group(tr.mesh, g);
      ASSERT_NE(grp, nullptr) << "mesh " << tr.mesh << " has no group " << g;
      ASSERT_FALSE(grp->triangles.empty()) << "mesh " << tr.mesh << " group " << g << " is empty";
      EXPECT_EQ(simulator_number(tr.mesh, g), static_cast<int>(g)) << "mesh " << tr.mesh << " group " << g;
      for (const Vec3 &p : points(*grp)) {
        sum += p;
        ++count;
      }
      // a quarter of a rotation, or the whole of a shift, moves the group by a millimetre or more
      const double rest = c.state0, moved = c.state0 + (rotation ? 0.25 : 1.0) * (c.state1 - c.state0);
      const auto a = posed(c, g, rest), b = posed(c, g, moved);
      double most = 0;
      for (size_t i = 0; i < a.size(); ++i) most = std::max(most, (a[i] - b[i]).norm());
      EXPECT_GT(most, 0.001) << "mesh " << tr.mesh << " group " << g << " hardly moves";
    }
    if (!rotation) continue;
    const auto &r = static_cast<const MGROUP_ROTATE &>(tr);
    const Vec3 ref = sim::to_vec(r.ref), axis = sim::to_vec(r.axis).normalized();
    // across the axis the parts surround the pivot (along it they may stand in front)
    Vec3 plo = Vec3::Constant(1e9), phi = Vec3::Constant(-1e9);
    for (UINT k = 0; k < tr.ngrp; ++k)
      for (const Vec3 &p : points(*group(tr.mesh, tr.grp[k]))) {
        const Vec3 q = p - axis * (p - ref).dot(axis);
        plo = plo.cwiseMin(q);
        phi = phi.cwiseMax(q);
      }
    const double slack = 0.005;
    EXPECT_TRUE((ref.array() >= plo.array() - slack).all() && (ref.array() <= phi.array() + slack).all())
        << "mesh " << tr.mesh << " group " << tr.grp[0] << " does not surround its pivot";
    if (tr.mesh == 0 && std::fabs(std::fabs(r.angle) - kTwoPi) < 1e-3) {
      // wheels and rotors: the parts together sit on the axis they turn about
      const Vec3 off = sum / static_cast<double>(count) - ref;
      EXPECT_LT((off - axis * off.dot(axis)).norm(), 0.03) << "group " << tr.grp[0] << " is off its axis";
    }
    for (UINT k = 0; k < tr.ngrp; ++k) {
      if (std::find(std::begin(kNeedleGroups), std::end(kNeedleGroups), tr.grp[k]) == std::end(kNeedleGroups) ||
          tr.mesh == 0)
        continue;
      double nearest = 1e9;
      for (const Vec3 &p : points(*group(tr.mesh, tr.grp[k]))) nearest = std::min(nearest, (p - ref).norm());
      EXPECT_LT(nearest, 1e-4) << "needle group " << tr.grp[k] << " does not start at its pivot";
    }
  }
}

TEST_P(MeshGroupsTest, HeadUpDisplayAndDisplaysAreFlatPanels) {
  ASSERT_TRUE(heli->hud_registered);
  std::vector<std::pair<DWORD, DWORD>> panels = {{heli->hud.nmesh, heli->hud.ngroup}};
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(heli->mfd_registered[k]);
    panels.emplace_back(heli->mfd[k].nmesh, heli->mfd[k].ngroup);
  }
  for (const auto &[mesh, g] : panels) {
    const sim::mesh::Group *grp = group(mesh, g);
    ASSERT_NE(grp, nullptr) << "mesh " << mesh << " has no group " << g;
    ASSERT_FALSE(grp->triangles.empty()) << "group " << g;
    EXPECT_EQ(simulator_number(mesh, g), static_cast<int>(g)) << "mesh " << mesh << " group " << g;
    const auto p = points(*grp);
    double area = 0;
    Vec3 normal = Vec3::Zero();
    for (const auto &t : grp->triangles) {
      const Vec3 n = (p[t[1]] - p[t[0]]).cross(p[t[2]] - p[t[0]]);
      area += n.norm() / 2;
      if (normal.isZero()) normal = n.normalized();
    }
    EXPECT_GT(area, 0.005) << "group " << g << " [m^2]";
    for (const Vec3 &q : p) EXPECT_NEAR((q - p[0]).dot(normal), 0.0, 1e-5) << "group " << g << " is not flat";
  }
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, MeshGroupsTest, ::testing::ValuesIn(test::kBuilds));

}  // namespace
