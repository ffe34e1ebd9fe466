// The replay's recording: bounded however long the run, every vessel's frames contiguous from
// its first sample, a vessel at rest written once, the components as the host defines them.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/report/replay_recorder.h"
#include "sim/world/kinematics.h"
#include "tests/support/host_fixture.h"

namespace {

class ReplayRecorderTest : public test::HostTest {};

TEST_F(ReplayRecorderTest, StaysWithinItsFramesAndKeepsEveryVesselContiguous) {
  create("TavrinClean");
  sim::report::ReplayRecorder rec(8, 0.1);
  const double step = world->step_length();
  for (int frame = 0; frame < 200; ++frame) {
    if (frame == 70) world->create_vessel("store", "Ombrel\\Stryvel-Hellfire1", nullptr);
    rec.sample(*world);
    world->step();
  }
  EXPECT_LE(rec.frames(), 8u);
  EXPECT_GE(rec.frames(), 4u) << "thinning halves, never empties";
  rec.finish(*world);
  EXPECT_LE(rec.frames(), 8u) << "the end takes the last sample's place when they are full";
  const nlohmann::json j = rec.to_json();
  const auto &times = j["times"];
  for (size_t k = 1; k + 1 < times.size(); ++k)
    EXPECT_NEAR(times[k].get<double>() - times[k - 1].get<double>(), rec.interval(), step) << k;
  EXPECT_NEAR(times.back().get<double>(), world->simt, 1e-3) << "the last frame is the end";
  ASSERT_EQ(j["vessels"].size(), 2u);
  for (const auto &v : j["vessels"])
    EXPECT_EQ(v["first"].get<size_t>() + v["frames"].size(), times.size()) << v["name"] << ": up to the last sample";
  const auto &store = j["vessels"][1];
  EXPECT_GT(store["first"].get<size_t>(), 0u);
  EXPECT_LE(times[store["first"].get<size_t>()].get<double>(), 70 * step + rec.interval());
}

TEST_F(ReplayRecorderTest, FramesCarryPoseMeshSetAndComponentFractions) {
  sim::Vessel *heli = create("TavrinArmed");
  world->create_vessel("store", "Ombrel\\Stryvel-Hellfire1", nullptr);
  sim::report::ReplayRecorder rec(2000, 0.05);
  heli->animations[1].state = 0.25;   // the rotor a quarter turn round
  rec.sample(*world);
  while (rec.frames() < 2) {
    world->step();
    rec.sample(*world);
  }
  const nlohmann::json j = rec.to_json();
  const auto &v = j["vessels"][0];
  ASSERT_EQ(v["components"].size(), heli->components.size());
  const auto &f = v["frames"][0];
  ASSERT_EQ(f.size(), 8 + heli->components.size());
  EXPECT_EQ(f[0], 0) << "the first mesh set";
  EXPECT_NEAR(f[2].get<double>(), sim::altitude(*heli), 0.01);
  double norm = 0;
  for (int k = 4; k < 8; ++k) norm += f[k].get<double>() * f[k].get<double>();
  EXPECT_NEAR(norm, 1.0, 1e-3) << "a unit quaternion";
  // the main rotor is the fourth component (after the three wheels)
  EXPECT_EQ(v["components"][3]["type"], "r");
  EXPECT_EQ(v["components"][3]["groups"][0], 175);
  EXPECT_NEAR(f[8 + 3].get<double>(), 0.25, 1e-3);
  const auto &store = j["vessels"][1]["frames"];
  ASSERT_EQ(store.size(), 2u);
  EXPECT_TRUE(store[0].is_array());
  EXPECT_EQ(store[1], 0) << "the frozen store repeats its frame, written as 0";
  // the set names every mesh with its offset, and the page gets each mesh's geometry once
  const auto &set = v["sets"][0];
  ASSERT_EQ(set.size(), heli->meshes.size());
  EXPECT_EQ(set[1]["mesh"], "Ombrel\\Stryvel-Pod");
  EXPECT_NEAR(set[1]["offset"][1].get<double>(), -1.01, 1e-9);
  EXPECT_EQ(j["meshes"]["Ombrel\\StryvelA"]["groups"].size(), 218u);
}

// A store at rest writes its frame once; placed elsewhere it shows its new place at the next
// sample, and a vessel gone ends its track while one created after it starts its own, even at
// the same address.
TEST_F(ReplayRecorderTest, ARestingVesselMovedShowsItsNewPlaceAndAVesselGoneEndsItsTrack) {
  create("TavrinClean");
  sim::Vessel *store = world->create_vessel("store", "Ombrel\\Stryvel-Hellfire1", nullptr);
  sim::place_landed(*store, 1e-4, 0, 0);
  double lng0 = 0, lat0 = 0;   // the replay's origin: the focus vessel's place
  sim::surface_coordinates(*world->focus, lng0, lat0);
  sim::report::ReplayRecorder rec(2000, 0.05);
  auto sample_next = [&] {
    const size_t before = rec.frames();
    while (rec.frames() == before) {
      world->step();
      rec.sample(*world);
    }
  };
  rec.sample(*world);
  sample_next();
  sim::place_landed(*store, 2e-4, 0, 0);
  sample_next();
  world->destroy_vessel(store);
  world->create_vessel("later", "Ombrel\\Stryvel-Hellfire1", nullptr);
  sample_next();

  const nlohmann::json j = rec.to_json();
  ASSERT_EQ(j["vessels"].size(), 3u);
  const auto &frames = j["vessels"][1]["frames"];
  ASSERT_EQ(frames.size(), 3u) << "the store's track ends with the store";
  EXPECT_EQ(frames[1], 0) << "at rest: the frame before";
  ASSERT_TRUE(frames[2].is_array()) << "moved: a frame of its own";
  EXPECT_NEAR(frames[2][1].get<double>() - frames[0][1].get<double>(), 1e-4 * world->planet.radius * std::cos(lat0),
              0.02);
  const auto &later = j["vessels"][2];
  EXPECT_EQ(later["name"], "later");
  EXPECT_EQ(later["first"], 3u);
  EXPECT_EQ(later["frames"].size(), 1u);
}

}  // namespace
