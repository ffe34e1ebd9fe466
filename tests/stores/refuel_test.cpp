// Ground refuelling: a request made at rest fills the main tank in the next step, and only it.
#include "tests/controls/sound_world.h"

namespace {

const double kMainCapacity = 33000.0;   // [kg]

class RefuelTest : public test::SoundWorldTest {};

// Refuelling fills the main tank and nothing else: carried drop tanks keep what they hold.
TEST_F(RefuelTest, FillsOnlyTheMainTank) {
  sim::Vessel *heli = create("TavrinTanks");
  ASSERT_EQ(heli->propellants.size(), 3u);
  heli->propellants[0]->mass = 16500.0;
  heli->propellants[1]->mass = 5000.0;
  heli->propellants[2]->mass = 7000.0;
  press(OAPI_KEY_J);
  world->step();
  EXPECT_EQ(heli->propellants[0]->mass, kMainCapacity);
  EXPECT_EQ(heli->propellants[1]->mass, 5000.0);
  EXPECT_EQ(heli->propellants[2]->mass, 7000.0);
  EXPECT_EQ(heli->meshes.size(), 3u);
}

// A request made at rest is carried out even if the vessel moves before the step; requests can
// follow one another without limit.
TEST_F(RefuelTest, RequestAtRestIsCarriedOutByTheNextStep) {
  sim::Vessel *heli = create("TavrinClean");
  world->journal.enabled = true;
  heli->propellants[0]->mass = 100.0;
  press(OAPI_KEY_J);
  sim::place_in_flight(*heli, 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, sim::Vec3(0, 0, 12.0));
  world->step();
  EXPECT_EQ(world->journal.args_of("SetFuelMass"), std::vector<std::string>{"33000"});
  EXPECT_EQ(heli->propellants[0]->mass, kMainCapacity);

  world->step();
  EXPECT_EQ(world->journal.args_of("SetFuelMass").size(), 1u) << "the request was cleared";
  sim::place_landed(*heli, 0.0, 0.0, 0.0);
  press(OAPI_KEY_J);
  world->step();
  EXPECT_EQ(world->journal.args_of("SetFuelMass").size(), 2u);
}

}  // namespace
