// Whole flights of each build in the host: engine start, spool-up, then the build's store
// action. They fly under the host's physics where the host has a flight model, frozen where not.
#include "tests/controls/sound_world.h"
#include "tests/stores/store_checks.h"

namespace {

const int kSpoolFrames = 600;   // 10 s at 60 Hz: past the start sound and the 500-step spool-up
const int kFlyOnFrames = 60;    // [frames]

class StoreFlightTest : public test::SoundWorldTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    restart(true);
  }
  bool physics() const { return static_cast<bool>(world->integrate); }

  // Engine start on the ground, spool-up, then the helicopter is put at `altitude`, hovering.
  sim::Vessel *spooled_up(const char *build, double altitude) {
    sim::Vessel *v = create(build);
    EXPECT_EQ(press(OAPI_KEY_G), 1);
    steps(kSpoolFrames);
    EXPECT_FALSE(slot(2).playing) << "the start sound is over";
    EXPECT_TRUE(slot(1).playing);
    EXPECT_TRUE(slot(5).playing);
    const double flight_thrust = std::string(build) == "TavrinArmed" ? 750000.0 : 950000.0;   // [N]
    EXPECT_EQ(test::rotor(*v)->max0, flight_thrust) << "the rotor is up to speed";
    if (altitude > 0) sim::place_in_flight(*v, 0.0, 0.0, altitude, 0.0, 0.0, 0.0, sim::Vec3(0, 0, 20.0));
    return v;
  }
  // How far `store` is ahead of the helicopter along its nose [m].
  static double ahead(const sim::Vessel &store, const sim::Vessel &heli) {
    return (heli.rot.transpose() * (store.pos - heli.pos)).z();
  }
};

TEST_F(StoreFlightTest, ArmedFiresTwoMissilesThatFlyOn) {
  sim::Vessel *heli = spooled_up("TavrinArmed", 300.0);
  test::sound_events().clear();
  EXPECT_EQ(press(OAPI_KEY_J), 1);
  steps(1);
  EXPECT_EQ(press(OAPI_KEY_J), 1);
  steps(kFlyOnFrames);
  EXPECT_EQ(test::sound_events(), (std::vector<std::string>{"4 play", "4 play"}));
  const sim::Vessel *m1 = world->find_vessel("Stryvel-Hellfire1");
  const sim::Vessel *m2 = world->find_vessel("Stryvel-Hellfire2");
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(heli->meshes.size(), 9u);
  if (physics()) {
    // Its motor carries the missile well ahead of the helicopter within the second.
    EXPECT_GT(ahead(*m1, *heli), 10.0);
    EXPECT_GT(m1->propellants.front()->maxmass, m1->propellants.front()->mass);
  } else {
    EXPECT_NEAR(ahead(*m1, *heli), 1.55, 1e-6);
  }
}

// Stores are created before the bodies move: the physics meets each at its station on the
// helicopter as it is then, with the helicopter's attitude and the release spin, and after the
// step it is still there beside the helicopter, not where the helicopter was a step before.
TEST_F(StoreFlightTest, StoresReleasedBeforeThePhysicsStartAtTheirStation) {
  struct Case {
    const char *build;
    DWORD key;
    const char *store;
    sim::Vec3 station;
  };
  for (const Case &c : {Case{"TavrinArmed", OAPI_KEY_J, "Stryvel-Hellfire1", sim::Vec3(-1.12, -1.02, 1.55)},
                        Case{"TavrinTanks", OAPI_KEY_K, "Plenmor-Droptanks", sim::Vec3::Zero()}}) {
    SCOPED_TRACE(c.build);
    restart(true);
    world->set_time_accel(6.0);   // 0.1 s steps
    sim::Vessel *heli = create(c.build);
    sim::place_in_flight(*heli, 0.3, -0.2, 300.0, 0.7, 0.1, -0.25, sim::Vec3(2.0, 1.5, 35.0));
    heli->omega = sim::Vec3(0.05, 0.12, -0.03);
    ASSERT_EQ(press(c.key), 1);
    int checked = 0;
    const auto fly = world->integrate;
    world->integrate = [&](sim::World &w, double dt) {
      const sim::Vessel *store = w.find_vessel(c.store);
      if (store) {
        test::expect_released_from(*store, *heli, c.station);
        ++checked;
      }
      fly(w, dt);
    };
    steps(1);
    EXPECT_EQ(checked, 1);
    const sim::Vessel *store = world->find_vessel(c.store);
    ASSERT_NE(store, nullptr);
    EXPECT_LT((store->pos - (heli->pos + heli->rot * c.station)).norm(), 0.5);
  }
}

TEST_F(StoreFlightTest, TanksDropTheirTanksAndRefuelOnTheGround) {
  sim::Vessel *heli = spooled_up("TavrinTanks", 300.0);
  EXPECT_EQ(press(OAPI_KEY_K), 1);
  steps(kFlyOnFrames);
  const sim::Vessel *tanks = world->find_vessel("Plenmor-Droptanks");
  ASSERT_NE(tanks, nullptr);
  EXPECT_EQ(heli->meshes.size(), 2u);
  EXPECT_EQ(press(OAPI_KEY_K), 0);
  if (physics()) {
    EXPECT_LT(sim::altitude(*tanks), 300.0) << "the tanks fall away";
  }

  sim::place_landed(*heli, 0.0, 0.0, 0.0);
  world->journal.enabled = true;
  EXPECT_EQ(press(OAPI_KEY_J), 1);
  steps(1);
  EXPECT_EQ(world->journal.args_of("SetFuelMass"), std::vector<std::string>{"33000"});
  EXPECT_EQ(heli->propellants.size(), 1u);
  EXPECT_EQ(heli->propellants[0]->mass, 33000.0);
}

TEST_F(StoreFlightTest, CleanRefuelsAfterEngineStop) {
  sim::Vessel *heli = spooled_up("TavrinClean", 0.0);
  heli->propellants[0]->mass = 2000.0;
  steps(600);   // lightened, it bounces on its springs, then stands still on them again
  EXPECT_EQ(press(OAPI_KEY_G), 1);
  EXPECT_FALSE(slot(1).playing);
  EXPECT_EQ(press(OAPI_KEY_K), 0);
  if (physics()) {
    // standing on its springs while the engine ran, creeping forward on its wheels under the
    // idling rotor; landed a little over 5 s after it stopped, once the creep has died away, and
    // only then at rest for the refuelling request
    EXPECT_FALSE(heli->landed);
    world->journal.enabled = true;
    EXPECT_EQ(press(OAPI_KEY_J), 1);
    steps(1);
    EXPECT_TRUE(world->journal.args_of("SetFuelMass").empty()) << "not at rest yet";
    world->journal.enabled = false;
    world->journal.clear();
    int frames = 1;
    for (; frames < 600 && !heli->landed; ++frames) steps(1);
    EXPECT_TRUE(heli->landed);
    EXPECT_GT(frames / 60.0, 5.0);
    EXPECT_LT(frames / 60.0, 7.0);
  }
  world->journal.enabled = true;
  EXPECT_EQ(press(OAPI_KEY_J), 1);
  steps(1);
  EXPECT_EQ(world->journal.args_of("SetFuelMass"), std::vector<std::string>{"33000"});
  EXPECT_EQ(heli->propellants[0]->mass, 33000.0);
  EXPECT_EQ(world->vessels.size(), 1u);
}

}  // namespace
