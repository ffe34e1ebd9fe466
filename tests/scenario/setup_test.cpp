// A scenario's ships put into a world: placed, fuelled, focused, the camera where it says.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/scenario/scenario.h"
#include "sim/scenario/setup.h"
#include "tests/support/host_fixture.h"

namespace {

// Parses short scenario texts, passes the result to populate with the fixture's world and compares
// the vessels found there with what the text said. Parsing and populating fail separately: the
// parser accepts a class name that does not exist, and populate is the step that throws. Scenario
// angles are in degrees while the vessel functions answer in radians, hence the factor kDeg.
const double kDeg = M_PI / 180.0;

class ScenarioSetup : public test::HostTest {};

TEST_F(ScenarioSetup, ShipsArePlacedFuelledAndFocusedAsWritten) {
  // Low stands on the ground, High flies at a POS and ALT with an attitude, and Far is given by
  // plain RPOS and RVEL vectors. High is listed second, so the focus check below cannot pass by
  // taking the first ship.
  const auto s = sim::scenario::parse_scenario(
      "BEGIN_FOCUS\n  Ship High\nEND_FOCUS\nBEGIN_CAMERA\n  MODE Cockpit\nEND_CAMERA\nBEGIN_SHIPS\n"
      "Low:TavrinTanks\n  STATUS Landed Earth\n  POS 10 20\n  HEADING 45\n  PRPLEVEL 0:0.5 2:0\nEND\n"
      "High:TavrinClean\n  STATUS Orbiting Earth\n  POS 10 20.01\n  ALT 300\n  HEADING 90\n  ATTITUDE 10 -5\n"
      "  RVEL 0 0 40\n  VROT 0 5.7296 0\n  FUEL 0.25\nEND\n"
      "Far:TavrinClean\n  STATUS Orbiting Earth\n  RPOS 0 0 7000000\n  RVEL 7500 0 0\nEND\nEND_SHIPS\n",
      "setup.scn");
  sim::scenario::populate(*world, s);
  sim::Vessel *low = world->find_vessel("Low"), *high = world->find_vessel("High"), *far = world->find_vessel("Far");
  ASSERT_TRUE(low && high && far);

  EXPECT_TRUE(low->landed);
  EXPECT_TRUE(sim::touches_ground(*low));
  EXPECT_NEAR(sim::heading(*low), 45 * kDeg, 1e-9);
  double lng = 0, lat = 0;
  sim::surface_coordinates(*low, lng, lat);
  EXPECT_NEAR(lng, 10 * kDeg, 1e-9);
  EXPECT_NEAR(lat, 20 * kDeg, 1e-9);
  // PRPLEVEL takes index:fraction pairs, so 0:0.5 is half of the 33000 kg main resource.
  EXPECT_DOUBLE_EQ(low->propellants[0]->mass, 16500.0);
  EXPECT_DOUBLE_EQ(low->propellants[1]->mass, 0.0) << "a resource PRPLEVEL does not name stays empty";
  EXPECT_DOUBLE_EQ(low->propellants[2]->mass, 0.0);

  EXPECT_FALSE(high->landed);
  EXPECT_NEAR(sim::altitude(*high), 300.0, 1e-6);
  EXPECT_NEAR(sim::airspeed(*high), 40.0, 1e-9);
  EXPECT_NEAR(sim::pitch(*high), 10 * kDeg, 1e-9);
  EXPECT_NEAR(sim::bank(*high), -5 * kDeg, 1e-9);
  // 5.7296 * pi / 180 is about 0.1000004 rad/s; the rounded figure in the scenario needs the wider
  // tolerance.
  EXPECT_NEAR(high->omega.y(), 0.1, 1e-5) << "VROT in degrees per second";
  EXPECT_DOUBLE_EQ(high->propellants[0]->mass, 0.25 * 33000.0);

  // Exact equality: RPOS and RVEL must reach the vessel without a conversion that rounds them.
  EXPECT_EQ(far->pos, sim::Vec3(0, 0, 7000000));
  EXPECT_EQ(far->vel, sim::Vec3(7500, 0, 0));

  EXPECT_EQ(world->focus, high);
  EXPECT_TRUE(world->camera_internal);
  EXPECT_TRUE(high->hud_registered) << "the cockpit view at the start ran the focus vessel's clbkLoadVC";
}

// Reading a ship empties all its resources; FUEL fills every one, PRPLEVEL the ones it names.
TEST_F(ScenarioSetup, ResourcesAreEmptyUnlessFuelOrPrplevelFillsThem) {
  struct Case {
    const char *lines;
    double main, tank1, tank2;   // [kg]
  };
  // In the fourth case FUEL 0.5 alone would give 16500, 10000 and 10000 kg; PRPLEVEL 2:1 then
  // raises only the last to 20000.
  for (const Case &c : {Case{"", 0, 0, 0}, Case{"  FUEL 1\n", 33000, 20000, 20000},
                        Case{"  PRPLEVEL 1:0.5\n", 0, 10000, 0},
                        Case{"  FUEL 0.5\n  PRPLEVEL 2:1\n", 16500, 10000, 20000},
                        Case{"  PRPLEVEL 0:1 1:1 2:1\n", 33000, 20000, 20000}}) {
    SCOPED_TRACE(c.lines);
    // Every case names its ship T, so the lookup below must not meet the ship of the case before.
    reset_world();
    sim::scenario::populate(*world, sim::scenario::parse_scenario(
                                        std::string("BEGIN_SHIPS\nT:TavrinTanks\n  STATUS Landed Earth\n") + c.lines +
                                            "END\nEND_SHIPS\n",
                                        "fuel.scn"));
    const sim::Vessel &v = *world->find_vessel("T");
    ASSERT_EQ(v.propellants.size(), 3u);
    EXPECT_DOUBLE_EQ(v.propellants[0]->mass, c.main);
    EXPECT_DOUBLE_EQ(v.propellants[1]->mass, c.tank1);
    EXPECT_DOUBLE_EQ(v.propellants[2]->mass, c.tank2);
  }
}

// A landed ship sits on its springs, sunk by its weight, whatever ALT says; only an AROT line
// after STATUS Landed puts it at ALT in that orientation.
TEST_F(ScenarioSetup, LandedShipsRestOnTheirSpringsUnlessAnArotFollowsTheStatus) {
  struct Case {
    const char *name;
    const char *lines;
    double altitude;   // [m]
    bool arot;
  };
  // Half of the 33 t of fuel leaves 31500 kg, which sinks the ship by 31500 * 9.8 / 9e5 = 0.343 m,
  // from 1.906 to 1.563 m. The same sum for 48 t gives 1.383 m, within the 3 mm allowed around
  // 1.382.
  for (const Case &c : {Case{"48 t", "  STATUS Landed Earth\n  FUEL 1\n", 1.382, false},
                        Case{"half full", "  STATUS Landed Earth\n  FUEL 0.5\n", 1.906 - 31500 * 9.8 / 9e5, false},
                        Case{"ALT alone", "  STATUS Landed Earth\n  ALT 50\n  FUEL 1\n", 1.382, false},
                        Case{"AROT before STATUS", "  AROT 10 20 30\n  STATUS Landed Earth\n  ALT 50\n  FUEL 1\n",
                             1.382, false},
                        Case{"AROT after STATUS", "  STATUS Landed Earth\n  ALT 50\n  AROT 10 20 30\n  FUEL 1\n",
                             50.0, true}}) {
    SCOPED_TRACE(c.name);
    reset_world();
    sim::scenario::populate(*world, sim::scenario::parse_scenario(std::string("BEGIN_SHIPS\nT:TavrinClean\n  POS 10 20\n") +
                                                                      c.lines + "END\nEND_SHIPS\n",
                                                                  "landed.scn"));
    const sim::Vessel &v = *world->find_vessel("T");
    EXPECT_TRUE(v.landed);
    EXPECT_NEAR(sim::altitude(v), c.altitude, 0.003);
    // Rotations about x, y and z multiplied in that order, so a vector is turned about z first;
    // another order gives another matrix.
    const sim::Mat3 arot = Eigen::AngleAxisd(10 * kDeg, sim::Vec3::UnitX()).toRotationMatrix() *
                           Eigen::AngleAxisd(20 * kDeg, sim::Vec3::UnitY()).toRotationMatrix() *
                           Eigen::AngleAxisd(30 * kDeg, sim::Vec3::UnitZ()).toRotationMatrix();
    // Checked both ways: the AROT after STATUS must match the matrix, and the resting ships must
    // not, even the one whose AROT came too early.
    EXPECT_EQ((v.rot - arot).norm() < 1e-12, c.arot);
  }
}

TEST_F(ScenarioSetup, AnUnknownClassIsNamedAtItsShipsLine) {
  // A valid ship comes before the bad one, so the empty world at the end shows that A was not
  // created either.
  const auto s = sim::scenario::parse_scenario(
      "BEGIN_SHIPS\nA:TavrinClean\nEND\nB:Ombrel\\NoSuchMissile\nEND\nEND_SHIPS\n", "classes.scn");
  try {
    sim::scenario::populate(*world, s);
    FAIL() << "no error";
  } catch (const sim::scenario::ScenarioError &e) {
    EXPECT_EQ(e.line(), 4);
    EXPECT_NE(std::string(e.what()).find("unknown or bad vessel class 'Ombrel\\NoSuchMissile'"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(world->vessels.empty()) << "classes are checked before any ship is created";
}

}  // namespace
