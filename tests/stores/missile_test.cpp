// Missile launch: each accepted fire command releases its missile at the start of the next step, from its
// station, as a vessel of its own; the pod shows only the missiles still carried.
#include <algorithm>

#include "sim/api/journal_format.h"
#include "tests/controls/sound_world.h"
#include "tests/stores/store_checks.h"

namespace {

class MissileTest : public test::SoundWorldTest {
 protected:
  // An Armed helicopter in flight, climbing, yawing and rolling, nose up and banked.
  sim::Vessel *armed_in_flight() {
    sim::Vessel *v = create("TavrinArmed");
    sim::place_in_flight(*v, 0.3, -0.2, 120.0, 0.7, 0.1, -0.25, sim::Vec3(2.0, 1.5, 35.0));
    v->omega = sim::Vec3(0.05, 0.12, -0.03);
    return v;
  }
  std::vector<std::string> missile_meshes(const sim::Vessel &v) const {
    std::vector<std::string> out;
    for (size_t i = 3; i < v.meshes.size(); ++i) out.push_back(v.meshes[i].mesh->name);
    return out;
  }
  void fire_and_step(int presses) {
    for (int i = 0; i < presses; ++i) ASSERT_EQ(press(OAPI_KEY_J), 1);
    world->step();
  }
};

// Left side first, then right; on each side inner upper, outer upper, inner lower, outer lower.
sim::Vec3 station(int k) {
  static const sim::Vec3 stations[8] = {{-1.12, -1.02, 1.55}, {-1.41, -1.02, 1.55}, {-1.12, -1.25, 1.55},
                                        {-1.41, -1.25, 1.55}, {1.12, -1.02, 1.55},  {1.41, -1.02, 1.55},
                                        {1.12, -1.25, 1.55},  {1.41, -1.25, 1.55}};
  return stations[k - 1];
}

// The vessels created, as "name, class" (the status record that follows left out).
std::vector<std::string> created(const sim::Journal &j) {
  std::vector<std::string> out;
  for (const std::string &a : j.args_of("oapiCreateVesselEx")) out.push_back(a.substr(0, a.find(", ", a.find(", ") + 2)));
  return out;
}

std::vector<std::string> missiles(int from, int to) {
  std::vector<std::string> out;
  for (int k = from; k <= to; ++k) out.push_back("Ombrel\\Stryvel-Hellfire" + std::to_string(k));
  return out;
}

TEST_F(MissileTest, FirstMissileLeavesFromItsStationWithTheHelicoptersMotion) {
  sim::Vessel *heli = armed_in_flight();
  fire_and_step(1);
  const sim::Vessel *m = world->find_vessel("Stryvel-Hellfire1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->cls->name, "Ombrel\\Stryvel-Hellfire1");
  EXPECT_NE(m->iface, nullptr) << "flown by the missile's module";
  test::expect_released_from(*m, *heli, sim::Vec3(-1.12, -1.02, 1.55));
  EXPECT_EQ(missile_meshes(*heli), missiles(2, 8));
  EXPECT_EQ(heli->meshes[2].visibility, MESHVIS_VC);

  // The request is spent: the next steps neither rebuild the mesh set nor release again.
  world->journal.enabled = true;
  for (int i = 0; i < 3; ++i) world->step();
  EXPECT_TRUE(world->journal.args_of("ClearMeshes").empty());
  EXPECT_TRUE(world->journal.args_of("oapiCreateVesselEx").empty());
  EXPECT_EQ(world->vessels.size(), 2u);
}

TEST_F(MissileTest, EightLaunchesInStationOrderEmptyThePod) {
  sim::Vessel *heli = armed_in_flight();
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE("missile " + std::to_string(k));
    fire_and_step(1);
    const sim::Vessel *m = world->find_vessel("Stryvel-Hellfire" + std::to_string(k));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cls->name, "Ombrel\\Stryvel-Hellfire" + std::to_string(k));
    test::expect_released_from(*m, *heli, station(k));
    EXPECT_EQ(missile_meshes(*heli), missiles(k + 1, 8));
  }
  ASSERT_EQ(heli->meshes.size(), 3u);
  EXPECT_EQ(heli->meshes[0].mesh->name, "Ombrel\\StryvelA");
  EXPECT_EQ(heli->meshes[1].mesh->name, "Ombrel\\Stryvel-Pod");
  EXPECT_EQ(heli->meshes[2].mesh->name, "Quarn\\Plenmor-Cpit");
  fire_and_step(1);
  EXPECT_EQ(world->vessels.size(), 9u);
}

// Fire commands faster than the steps: every missile passed is released, in station order,
// in the one step; later commands go on from there.
TEST_F(MissileTest, SeveralCommandsBeforeOneStepReleaseEveryMissile) {
  sim::Vessel *heli = armed_in_flight();
  world->journal.enabled = true;
  fire_and_step(3);
  EXPECT_EQ(created(world->journal),
            (std::vector<std::string>{"\"Stryvel-Hellfire1\", \"Ombrel\\Stryvel-Hellfire1\"",
                                      "\"Stryvel-Hellfire2\", \"Ombrel\\Stryvel-Hellfire2\"",
                                      "\"Stryvel-Hellfire3\", \"Ombrel\\Stryvel-Hellfire3\""}));
  for (int k = 1; k <= 3; ++k) {
    const sim::Vessel *m = world->find_vessel("Stryvel-Hellfire" + std::to_string(k));
    ASSERT_NE(m, nullptr);
    test::expect_released_from(*m, *heli, station(k));
  }
  EXPECT_EQ(missile_meshes(*heli), missiles(4, 8));

  world->journal.clear();
  fire_and_step(1);
  EXPECT_EQ(created(world->journal), std::vector<std::string>{"\"Stryvel-Hellfire4\", \"Ombrel\\Stryvel-Hellfire4\""});
}

// What the host is handed: a version-2 record with no flag, in free flight, placed where the
// station lies now, turning as the helicopter does but pitching slightly away.
TEST_F(MissileTest, TheReleasedStoresStatusRecordIsJournaled) {
  sim::Vessel *heli = armed_in_flight();
  world->journal.enabled = true;
  fire_and_step(1);
  EXPECT_EQ(world->journal.args_of("Local2Rel"), std::vector<std::string>{sim::jargs(sim::to_v3(station(1)))});
  const std::vector<std::string> records = world->journal.args_of("oapiCreateVesselEx");
  ASSERT_EQ(records.size(), 1u);
  const std::string head = "\"Stryvel-Hellfire1\", \"Ombrel\\Stryvel-Hellfire1\", 2, 0, 0, " +
                           sim::jargs(sim::to_v3(heli->pos + heli->rot * station(1)), sim::to_v3(heli->vel));
  const std::string turn = sim::jargs(_V(-0.02, 0.12, -0.03));
  EXPECT_EQ(records[0].substr(0, head.size()), head);
  EXPECT_EQ(records[0].substr(records[0].size() - turn.size()), turn) << records[0];
}

// The launch runs in the pre-step, before every other section of the step: the helicopter's
// state it reads is the one the physics then moves.
TEST_F(MissileTest, LaunchRunsBeforeTheStepsOtherSections) {
  armed_in_flight();
  press(OAPI_KEY_J);
  world->journal.enabled = true;
  world->step();
  const std::vector<std::string> calls = world->journal.calls();
  const auto created = std::find(calls.begin(), calls.end(), "oapiCreateVesselEx");
  ASSERT_NE(created, calls.end());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "ClearMeshes");
  for (auto it = calls.begin(); it != created; ++it)
    EXPECT_TRUE(*it == "ClearMeshes" || *it == "AddMesh" || *it == "SetMeshVisibilityMode" || *it == "GetStatusEx" ||
                *it == "Local2Rel")
        << *it << " before the missile was created";
  EXPECT_NE(std::find(created, calls.end(), "GetAltitude"), calls.end()) << "the other sections follow";
}

// When the host refuses the vessel, the missile is gone from the pod all the same, and the
// refusal is a line in the host's log, not a failure of the step.
TEST_F(MissileTest, RefusedVesselStillLeavesThePod) {
  sim::Vessel *heli = armed_in_flight();
  world->create_vessel("Stryvel-Hellfire1", "Ombrel\\Stryvel-Hellfire1", nullptr);
  world->focus = heli;
  fire_and_step(1);
  EXPECT_EQ(missile_meshes(*heli), missiles(2, 8));
  EXPECT_EQ(world->vessels.size(), 2u);
  ASSERT_FALSE(world->log.empty());
  EXPECT_NE(world->log.back().find("Stryvel-Hellfire1"), std::string::npos);
  fire_and_step(1);
  EXPECT_NE(world->find_vessel("Stryvel-Hellfire2"), nullptr);
}

}  // namespace
