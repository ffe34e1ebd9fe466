// Where the stores end: a scenario flown to its end as a run flies it, then every store it
// released looked at as it lies. Each exists, is landed and lies on the ground: no point of its
// mesh under the surface, its lowest just above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "sim/cli/catalogue.h"
#include "sim/cli/frame_loop.h"
#include "sim/world/kinematics.h"
#include "tests/support/host_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const double kRestGap = 0.08;   // the most a resting store's skin may stand above the ground [m]

// Flies a ready-made scenario to its end; `body` then looks at the world as it was left.
template <class Look>
void fly_to_the_end(const std::string &name, Look look) {
  test::TempDir out;
  const sim::scenario::Scenario s = sim::scenario::read_scenario(
      sim::cli::resolve_scenario(name, sim::cli::default_paths().scenario_dir));
  sim::cli::FrameLoopSettings settings;
  settings.paths = sim::cli::default_paths();
  settings.out_dir = out.path();
  sim::cli::FrameLoop loop(s, settings);
  loop.start();
  while (loop.step_frame() == sim::cli::Frame::kFlown) {
  }
  look(loop.world());
}

// The height of the vessel's lowest mesh vertex above the surface [m].
double lowest_point(const sim::Vessel &v) {
  double lowest = std::numeric_limits<double>::infinity();
  const double radius = v.world.planet.radius;
  for (const sim::MeshEntry &m : v.meshes)
    for (const auto &g : m.mesh->geometry.groups)
      for (const auto &vx : g.vertices) {
        const sim::Vec3 local = sim::Vec3(vx.pos[0], vx.pos[1], vx.pos[2]) + (m.has_offset ? m.offset : sim::Vec3::Zero());
        lowest = std::min(lowest, (v.pos + v.rot * local).norm() - radius);
      }
  return lowest;
}

void expect_stores_at_rest(const sim::World &w, const std::string &prefix, size_t count) {
  size_t found = 0;
  for (const auto &v : w.vessels) {
    if (v->name.rfind(prefix, 0) != 0) continue;
    SCOPED_TRACE(v->name);
    ++found;
    EXPECT_TRUE(v->landed);
    ASSERT_FALSE(v->meshes.empty()) << "drawn with its class's mesh";
    EXPECT_GE(lowest_point(*v), 0.0) << "no part of it under the ground";
    EXPECT_LT(lowest_point(*v), kRestGap) << "on the ground, not hanging above it";
  }
  EXPECT_EQ(found, count);
}

TEST(StoresAtRest, TheDefaultSortiesMissilesEndLandedOnTheGround) {
  fly_to_the_end("armed_sortie", [](const sim::World &w) { expect_stores_at_rest(w, "Stryvel-Hellfire", 8); });
}

TEST(StoresAtRest, TheJettisonedTanksEndLandedOnTheGround) {
  fly_to_the_end("tanks_jettison", [](const sim::World &w) { expect_stores_at_rest(w, "Plenmor-Droptanks", 1); });
}

struct DropCase {
  const char *name;
  double pitch, bank;   // [rad]
};

// Dropped from a few metres whichever way up, at 60 steps a second, each store comes to rest on
// its contact points, its skin on the ground, and stays there.
TEST(StoresAtRest, EachStoreRestsOnTheGroundWhicheverWayUpItLands) {
  const double kPi = 3.14159265358979323846;
  const DropCase cases[] = {{"upright", 0, 0},           {"upside down", 0, kPi},
                            {"on its side", 0, kPi / 2}, {"nose first", -1.2, 0.4},
                            {"tail first", 1.2, -0.3},   {"tumbled", 0.3, 2.5}};
  for (const char *cls : {"Ombrel\\Stryvel-Hellfire1", "Quarn\\Plenmor-Droptanks"})
    for (const DropCase &c : cases) {
      SCOPED_TRACE(std::string(cls) + ", " + c.name);
      sim::World w(test::world_settings());
      sim::Vessel *v = w.create_vessel("store", cls, nullptr);
      for (auto &p : v->propellants) p->mass = 0.0;   // a missile's motor already burnt out
      sim::place_in_flight(*v, 0.1, 0.2, 3.0, 0.5, c.pitch, c.bank, sim::Vec3(0.3, 0, 2.0));
      for (int frame = 0; frame < 60 * 60 && !v->landed; ++frame) w.step();
      ASSERT_TRUE(v->landed);
      const sim::Vec3 rest = v->pos;
      for (int frame = 0; frame < 120; ++frame) w.step();
      EXPECT_TRUE(v->landed) << "it stays landed";
      EXPECT_EQ(v->pos, rest);
      EXPECT_GE(lowest_point(*v), 0.0) << "no part of it under the ground";
      EXPECT_LT(lowest_point(*v), kRestGap) << "on the ground, not hanging above it";
    }
}

}  // namespace
