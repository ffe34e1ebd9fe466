// Class files read as the simulator reads them, and applied to the vessels made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "sim/modules/vessel_class.h"
#include "sim/world/ground_contact.h"
#include "sim/world/world.h"
#include "sim/world/kinematics.h"
#include "tests/support/host_fixture.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using sim::Vec3;

// A Config folder with its Vessels folder.
class ClassFileTest : public ::testing::Test {
 protected:
  // Creating Vessels/Sub also creates its parent Vessels. GoogleTest builds a new fixture for each
  // test, so files written by one test are not seen by the next.
  void SetUp() override { std::filesystem::create_directories(dir.path() + "/Vessels/Sub"); }
  // Only the Vessels folder is passed. The Config folder is its parent, which is where dir.write
  // puts a file given without a folder.
  sim::ClassFolders folders() const { return {dir.path() + "/Vessels"}; }
  void vessel_file(const std::string &name, const std::string &text) const { dir.write("Vessels/" + name, text); }
  sim::VesselClass load(const std::string &name) const { return sim::load_vessel_class(folders(), name); }
  // Turns a refused class file into its message, so that tests can search it for the expected
  // words. Only BadClassFile is caught; an exception of another type leaves the helper and fails
  // the test.
  std::string refusal(const std::string &name) const {
    try {
      load(name);
    } catch (const sim::BadClassFile &e) {
      return e.what();
    }
    return "";
  }

  TempDir dir;
};

TEST_F(ClassFileTest, AClassFileThatSaysNothingHasTheSimulatorsDefaults) {
  vessel_file("Empty.cfg", "; nothing but a comment\n");
  const sim::VesselClass c = load("Empty");
  EXPECT_EQ(c.size, 10.0);
  EXPECT_EQ(c.mass, 1000.0);
  // cw is a plain array, so it is copied into a vector to compare the four values rather than
  // addresses.
  EXPECT_EQ(std::vector<double>(c.cw, c.cw + 4), (std::vector<double>{0.1, 0.3, 0.3, 0.3}));
  EXPECT_EQ(c.cross_sections, Vec3(20, 20, 20));
  EXPECT_EQ(c.rot_resistance, Vec3(0.01, 0.01, 0.01));
  EXPECT_EQ(c.wing_aspect, 1.0);
  EXPECT_EQ(c.wing_effectiveness, 2.8);
  EXPECT_EQ(c.isp, 5e4);
  ASSERT_EQ(c.contact.size(), 3u);
  const Vec3 points[3] = {Vec3(0, -2, 10), Vec3(-3, -2, -5), Vec3(3, -2, -5)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.contact[i].pos, points[i]);
    EXPECT_EQ(c.contact[i].stiffness, 1e6);
    EXPECT_EQ(c.contact[i].damping, 1e5);
    EXPECT_EQ(c.contact[i].mu, 0.5) << "across";
    EXPECT_EQ(c.contact[i].mu_lng, 0.1) << "along";
  }
  EXPECT_TRUE(c.warnings.empty());
  // Defaults do not count as given. This matters for classes with a module, where only the keys
  // given by the file override what the module set.
  EXPECT_TRUE(c.given.empty());
}

TEST_F(ClassFileTest, TheSimulatorsKeysAreReadAndEveryOtherIsAWarningNamingIt) {
  vessel_file("Store.cfg",
              "ClassName = Store\n"
              "Size = 0.8\nMass = 40\nInertia = 0.21, 0.21, 0.004\nCW = 0.1 0.3 1.2 1.2\n"
              "CrossSections = 0.28, 0.28, 0.025\nRotResistance = 0.4, 0.4, 0.1\nWingAspect = 0.5\n"
              "WingEffectiveness = 2.0\nPropellantResource1 = 5\nPropellantResource2 = 3 0.8\nIsp = 2200\n"
              "MaxMainThrust = 4000\nHelp = x\nEnableFocus = false\nAlbedoRGB = 1 1 1\n"
              "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1 0\nEND_DOCKLIST\n"
              "PMI = 1, 2, 3\nMotorThrust = 4000\n");
  const sim::VesselClass c = load("Store");
  EXPECT_EQ(c.size, 0.8);
  EXPECT_EQ(c.mass, 40.0);
  EXPECT_EQ(c.pmi, Vec3(0.21, 0.21, 0.004)) << "PMI is not the simulator's key";
  EXPECT_EQ(c.rot_resistance, Vec3(0.4, 0.4, 0.1));
  EXPECT_EQ(c.wing_aspect, 0.5);
  EXPECT_EQ(c.wing_effectiveness, 2.0);
  ASSERT_EQ(c.propellants.size(), 2u);
  EXPECT_EQ(c.propellants[0].maxmass, 5.0);
  // The optional second number of a propellant line is its efficiency: "3 0.8" means 3 kg at 0.8.
  EXPECT_EQ(c.propellants[1].efficiency, 0.8);
  EXPECT_EQ(c.isp, 2200.0);
  EXPECT_EQ(c.max_main_thrust, 4000.0);
  ASSERT_EQ(c.warnings.size(), 3u);
  const std::string path = dir.path() + "/Vessels/Store.cfg";
  EXPECT_EQ(c.warnings[0], path + ":1: key 'ClassName' is not one the simulator reads: it ignores it");
  EXPECT_NE(c.warnings[1].find(":20: key 'PMI'"), std::string::npos) << c.warnings[1];
  EXPECT_NE(c.warnings[2].find(":21: key 'MotorThrust'"), std::string::npos) << c.warnings[2];
}

TEST_F(ClassFileTest, TouchdownPointsFromAFileHaveTheSameSpringsWhateverTheMass) {
  vessel_file("Light.cfg", "Mass = 40\nTouchdownPoints = 0 -0.1 0.6  -0.1 -0.1 -0.7  0.1 -0.1 -0.7\n");
  const sim::VesselClass c = load("Light");
  ASSERT_EQ(c.contact.size(), 3u);
  EXPECT_EQ(c.contact[1].pos, Vec3(-0.1, -0.1, -0.7));
  for (const auto &p : c.contact) {
    EXPECT_EQ(p.stiffness, 1e6);
    EXPECT_EQ(p.damping, 1e5);
  }
  // Two points make six numbers, and the key takes exactly three points, so the file is refused
  // instead of being filled up with defaults.
  vessel_file("Short.cfg", "TouchdownPoints = 0 -1 1  -1 -1 -1\n");
  EXPECT_NE(refusal("Short").find("TouchdownPoints expects 9 number(s)"), std::string::npos) << refusal("Short");
}

TEST_F(ClassFileTest, ACollisionHullGivesTouchdownAndHullPointsAndALaterTouchdownLineReplacesTheFirstThree) {
  dir.write("Hull.dat", "5\n0 -1 2\n-1 -1 -1\n1 -1 -1 2e6 3e5 0.7 0.2\n0 1 0\n0 0 3 5e5 1e4 0.9 0.9\n");
  // A second Hull.dat with other points lies in Vessels/Sub. The name "Hull" must find the one in
  // Config, and only the full path further down may reach this one.
  dir.write("Vessels/Sub/Hull.dat", "3\n0 -5 1\n-1 -5 -1\n1 -5 -1\n");
  vessel_file("Hulled.cfg", "CollisionHull = Hull\n");
  sim::VesselClass c = load("Hulled");
  ASSERT_EQ(c.contact.size(), 5u);
  EXPECT_EQ(c.contact[0].pos, Vec3(0, -1, 2));
  EXPECT_EQ(c.contact[0].stiffness, 1e6) << "defaults where the line gives only the point";
  EXPECT_EQ(c.contact[0].mu, 0.5);
  // The third line gives all seven numbers, in the order x y z, stiffness, damping, mu, mu_lng.
  EXPECT_EQ(c.contact[2].stiffness, 2e6);
  EXPECT_EQ(c.contact[2].damping, 3e5);
  EXPECT_EQ(c.contact[2].mu_lng, 0.2);
  EXPECT_EQ(c.contact[4].pos, Vec3(0, 0, 3));
  EXPECT_EQ(c.contact[4].mu, 0.9);

  vessel_file("Replaced.cfg", "CollisionHull = Hull\nTouchdownPoints = 0 -2 1  -1 -2 -1  1 -2 -1\n");
  c = load("Replaced");
  ASSERT_EQ(c.contact.size(), 5u) << "the hull points stay";
  EXPECT_EQ(c.contact[0].pos, Vec3(0, -2, 1));
  // The hull gave this point 2e6. Back at 1e6, it shows that the TouchdownPoints line replaces the
  // springs together with the positions.
  EXPECT_EQ(c.contact[2].stiffness, 1e6);
  EXPECT_EQ(c.contact[3].pos, Vec3(0, 1, 0));

  vessel_file("InVessels.cfg", "CollisionHull = Vessels\\Sub\\Hull\n");
  EXPECT_EQ(load("InVessels").contact[0].pos, Vec3(0, -5, 1)) << "Config/Vessels/Sub/Hull.dat";

  // Each entry breaks one rule and lists a part of the message it must cause. The fourth has a
  // line of four numbers, which lies between 3 and 7 but is still refused: the spring values come
  // all four together or not at all.
  struct Bad {
    const char *hull;
    const char *message;
  } bad[] = {{"2\n0 0 0\n1 1 1\n", "3 to 10000 points"},
             {"4\n0 0 0\n1 1 1\n2 2 2\n", "promises 4 points and holds 3"},
             {"3\n0 0\n1 1 1\n2 2 2\n", "a hull point expects 3 to 7"},
             {"3\n0 0 0 1e6\n1 1 1\n2 2 2\n", "'x y z stiffness damping mu mu_lng'"},
             {"3\n0 0 0 -1 0 0 0\n1 1 1\n2 2 2\n", "positive stiffness"}};
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.hull);
    // The same two files are rewritten for each case, so loading must read them from disk every
    // time; a cached hull would bring back the previous message.
    dir.write("Bad.dat", b.hull);
    vessel_file("BadHull.cfg", "CollisionHull = Bad\n");
    EXPECT_NE(refusal("BadHull").find(b.message), std::string::npos) << refusal("BadHull");
  }
  vessel_file("NoHull.cfg", "CollisionHull = Missing\n");
  EXPECT_NE(refusal("NoHull").find("Missing.dat"), std::string::npos) << refusal("NoHull");
  vessel_file("Escape.cfg", "CollisionHull = ..\\..\\etc\\passwd\n");
  EXPECT_NE(refusal("Escape").find("'..' components are not allowed"), std::string::npos) << refusal("Escape");
}

TEST_F(ClassFileTest, ABaseClassIsReadFirstAndTheFilesOwnKeysOverrideIt) {
  vessel_file("Sub/Base.cfg", "Mass = 500\nSize = 2\nPMI = 1 1 1\n");
  vessel_file("Derived.cfg", "Size = 3\nBaseClass = Sub\\Base\n");
  const sim::VesselClass c = load("Derived");
  EXPECT_EQ(c.mass, 500.0);
  EXPECT_EQ(c.size, 3.0) << "even a key above the BaseClass line overrides the base";
  // Keys from the base count as given too, as Mass shows, while the ignored PMI does not appear.
  EXPECT_EQ(c.given, (std::set<std::string>{"BaseClass", "Mass", "Size"}));
  ASSERT_EQ(c.warnings.size(), 1u) << "the base's warnings come along";
  EXPECT_NE(c.warnings[0].find("Base.cfg:3: key 'PMI'"), std::string::npos);

  // A class naming itself as its base would recurse without end; the depth limit turns that into a
  // refusal.
  vessel_file("Loop.cfg", "BaseClass = Loop\n");
  EXPECT_NE(refusal("Loop").find("nests deeper than 16"), std::string::npos) << refusal("Loop");
  vessel_file("Orphan.cfg", "BaseClass = Nowhere\n");
  EXPECT_NE(refusal("Orphan").find("Nowhere.cfg"), std::string::npos) << refusal("Orphan");
}

TEST_F(ClassFileTest, AClassIsLookedForInVesselsThenInConfig) {
  dir.write("OnlyHere.cfg", "Mass = 7\n");
  EXPECT_EQ(load("OnlyHere").mass, 7.0);
  dir.write("Both.cfg", "Mass = 1\n");
  // The two masses differ so that the result tells which file was read: 2 from Vessels, 1 from
  // Config.
  vessel_file("Both.cfg", "Mass = 2\n");
  EXPECT_EQ(load("Both").mass, 2.0);
  EXPECT_NE(refusal("Neither").find("no such file"), std::string::npos) << refusal("Neither");
}

// A class without a module gets every value of its file, with the defaults; its main engine
// with propellant never burns, for nobody sets its level.
TEST_F(ClassFileTest, AVesselWithoutAModuleFliesOnItsFileAndItsEngineNeverBurns) {
  vessel_file("Rocket.cfg", "Mass = 40\nPropellantResource1 = 5\nMaxMainThrust = 4000\nIsp = 2200\n");
  sim::WorldSettings s;
  s.config_dir = folders().vessels_dir;
  sim::World w(s);
  sim::Vessel *v = w.create_vessel("r", "Rocket", nullptr);
  EXPECT_EQ(v->empty_mass, 40.0);
  // The 40 kg from the file plus the full 5 kg propellant resource.
  EXPECT_EQ(v->mass(), 45.0);
  EXPECT_EQ(v->size, 10.0);
  EXPECT_EQ(v->rot_drag, Vec3(0.01, 0.01, 0.01));
  EXPECT_EQ(v->touchdown[0], Vec3(0, -2, 10));
  EXPECT_EQ(v->touchdown_stiffness, 1e6);
  ASSERT_EQ(v->thrusters.size(), 1u);
  EXPECT_EQ(v->thrusters[0]->max0, 4000.0);
  EXPECT_EQ(v->thrusters[0]->isp0, 2200.0);
  EXPECT_EQ(v->thrusters[0]->level, 0.0);
  ASSERT_NE(v->group(THGROUP_MAIN), nullptr);
}

// For a class with a module the keys its file gives come after the module's set-up.
TEST_F(ClassFileTest, AModuleClassFilesKeysOverrideWhatTheModuleSet) {
  vessel_file("Heavy.cfg", "Module = StryvelMissile\nMass = 55\nCollisionHull = Hull\n");
  dir.write("Hull.dat", "3\n0 -1 2\n-1 -1 -1\n1 -1 -1\n");
  vessel_file("Plain.cfg", "Module = StryvelMissile\n");
  sim::WorldSettings s;
  s.config_dir = folders().vessels_dir;
  s.module_dir = TAVRIN_MODULE_DIR;
  s.physics = false;
  sim::World w(s);
  const sim::Vessel *plain = w.create_vessel("p", "Plain", nullptr);
  const sim::Vessel *heavy = w.create_vessel("h", "Heavy", nullptr);
  EXPECT_EQ(plain->empty_mass, 40.0) << "the module's";
  EXPECT_GT(plain->contact.size(), 3u) << "the module's hull points";
  EXPECT_EQ(heavy->empty_mass, 55.0);
  EXPECT_EQ(heavy->size, plain->size) << "a key the file leaves out keeps the module's value";
  // The file's hull replaces the module's whole set of points. Had it replaced only the first
  // three, the module's further hull points would still be counted here.
  EXPECT_EQ(heavy->contact.size(), 3u);
  EXPECT_EQ(heavy->touchdown[0], Vec3(0, -1, 2));
}

// The drop tanks' class file of before, which gave keys the simulator ignores and no touchdown
// points: read as the simulator reads it, the tanks stand on the default points and rest where
// the simulator's came to rest, 1.87 m up (their weight on three 1e6 N/m springs, the front one
// carrying a third of it).
TEST(OldDropTankFile, RestsOnTheDefaultPointsAtTheSimulatorsHeight) {
  sim::WorldSettings s = test::world_settings();
  s.config_dir = TAVRIN_SOURCE_DIR "/tests/fixtures/config";
  sim::World w(s);
  sim::Vessel *v = w.create_vessel("tanks", "Old\\Plenmor-Droptanks", nullptr);
  ASSERT_EQ(v->cls->warnings.size(), 3u);
  for (const char *key : {"'ClassName'", "'PMI'", "'RotDrag'"})
    EXPECT_TRUE(std::any_of(v->cls->warnings.begin(), v->cls->warnings.end(),
                            [&](const std::string &line) { return line.find(key) != std::string::npos; }))
        << key;
  // The file's PMI is ignored, so the default inertia stays.
  EXPECT_EQ(v->pmi, Vec3(1, 1, 1));
  EXPECT_EQ(v->touchdown[0], Vec3(0, -2, 10));
  w.settings.frame_rate = 10.0;
  sim::place_in_flight(*v, 0.2, 0.7, 3.0, 0, 0, 0, Vec3::Zero());
  // At 10 frames per second this allows up to 60 s for the drop to settle. The loop also ends when
  // time runs out, so landed is asserted afterwards.
  for (int frame = 0; frame < 600 && !v->landed; ++frame) w.step();
  ASSERT_TRUE(v->landed);
  // The default points lie 2 m below the origin, so 1.87 m means each spring is pressed in by 0.13
  // m. With one point at z = 10 and two at z = -5, the moments balance when each carries a third,
  // so the tanks rest level.
  EXPECT_NEAR(sim::altitude(*v), 1.87, 0.005);
}

// The class files we ship say only what the simulator reads.
TEST(ShippedClassFiles, UseOnlyKeysTheSimulatorReads) {
  const std::string vessels = TAVRIN_SOURCE_DIR "/config";
  int read = 0;
  for (const auto &e : std::filesystem::recursive_directory_iterator(vessels)) {
    if (e.path().extension() != ".cfg") continue;
    // Rebuilds the class name from the path: relative to the config folder, without extension, and
    // with backslashes between folders, as class names are written in this test file.
    std::string name = std::filesystem::relative(e.path(), vessels).replace_extension().generic_string();
    for (char &ch : name)
      if (ch == '/') ch = '\\';
    SCOPED_TRACE(name);
    const sim::VesselClass c = sim::load_vessel_class({vessels}, name);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
    ++read;
  }
  // Guards against a pass without any check, which would happen if the folder held no class files.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace test
