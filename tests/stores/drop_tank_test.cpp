// Drop tanks: the release takes the tank mesh and both tank resources off
// the helicopter and sends the tanks on as a vessel of their own.
#include "tests/controls/sound_world.h"
#include "tests/stores/store_checks.h"

namespace {

const double kMainCapacity = 33000.0;   // [kg]
const double kTankCapacity = 20000.0;   // each [kg]

class DropTankTest : public test::SoundWorldTest {
 protected:
  sim::Vessel *tanks_in_flight() {
    sim::Vessel *v = create("TavrinTanks");
    sim::place_in_flight(*v, -0.4, 0.5, 300.0, 2.0, -0.05, 0.15, sim::Vec3(-1.0, 0.5, 40.0));
    v->omega = sim::Vec3(-0.01, 0.02, 0.04);
    return v;
  }
};

TEST_F(DropTankTest, ReleaseSendsTheTanksOnAsOneVessel) {
  sim::Vessel *heli = tanks_in_flight();
  ASSERT_EQ(press(OAPI_KEY_K), 1);
  EXPECT_EQ(heli->meshes.size(), 3u) << "the tanks stay on until the next step";
  world->step();
  ASSERT_EQ(heli->meshes.size(), 2u);
  EXPECT_EQ(heli->meshes[0].mesh->name, "Ombrel\\Stryvel");
  EXPECT_EQ(heli->meshes[1].mesh->name, "Quarn\\Plenmor-Cpit");
  const sim::Vessel *tanks = world->find_vessel("Plenmor-Droptanks");
  ASSERT_NE(tanks, nullptr);
  EXPECT_EQ(tanks->cls->name, "Quarn\\Plenmor-Droptanks");
  EXPECT_EQ(tanks->iface, nullptr) << "a class without a module";
  test::expect_released_from(*tanks, *heli, sim::Vec3::Zero());
  EXPECT_EQ(tanks->pos, heli->pos);
  EXPECT_EQ(world->vessels.size(), 2u);
}

// No thruster draws from the tanks, so a flight that began with them full loses their 40000 kg.
TEST_F(DropTankTest, MassDropsByWhatTheTanksHeld) {
  sim::Vessel *heli = tanks_in_flight();
  ASSERT_EQ(heli->propellants.size(), 3u);
  EXPECT_EQ(heli->propellants[1]->mass, kTankCapacity);
  EXPECT_EQ(heli->propellants[2]->mass, kTankCapacity);
  heli->propellants[0]->mass = 12000.0;
  const double before = heli->mass();
  press(OAPI_KEY_K);
  world->step();
  ASSERT_EQ(heli->propellants.size(), 1u);
  EXPECT_EQ(heli->propellants[0]->mass, 12000.0) << "none of the tanks' propellant passes to the main tank";
  EXPECT_DOUBLE_EQ(before - heli->mass(), 2 * kTankCapacity);
  for (const auto &t : heli->thrusters) EXPECT_EQ(t->res, heli->propellants[0].get());
}

// With both requests pending, the release runs first, then the refuelling of the main tank.
TEST_F(DropTankTest, ReleaseThenRefuelInOneStep) {
  sim::Vessel *heli = create("TavrinTanks");
  sim::place_in_flight(*heli, 0.0, 0.0, 50.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());   // hovering still
  ASSERT_EQ(heli->propellants.size(), 3u);
  heli->propellants[0]->mass = 1000.0;
  ASSERT_EQ(press(OAPI_KEY_K), 1);
  ASSERT_EQ(press(OAPI_KEY_J), 1);
  world->journal.enabled = true;
  world->step();
  std::vector<std::string> stores;
  for (const std::string &c : world->journal.calls())
    if (c == "DelMesh" || c == "DelPropellantResource" || c == "oapiCreateVesselEx" || c == "SetFuelMass")
      stores.push_back(c);
  EXPECT_EQ(stores, (std::vector<std::string>{"DelMesh", "DelPropellantResource", "DelPropellantResource",
                                              "oapiCreateVesselEx", "SetFuelMass"}));
  // Both tanks by the names they were created with, although deleting the first moves the second.
  EXPECT_EQ(world->journal.args_of("DelPropellantResource"), (std::vector<std::string>{"ph1", "ph2"}));
  EXPECT_EQ(world->journal.args_of("SetFuelMass"), std::vector<std::string>{"33000"});
  ASSERT_EQ(heli->propellants.size(), 1u);
  EXPECT_EQ(heli->propellants[0]->mass, kMainCapacity);
}

}  // namespace
