// Meshes as the host loads them: a missing or unreadable mesh stops the vessel that needs it,
// naming the mesh, the vessel and, for a bad file, the line; passive classes are drawn with the
// mesh their class file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/host_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the generated meshes with one of them removed or replaced.
class MeshFolder {
 public:
  MeshFolder() { fs::copy(TAVRIN_MESH_DIR, dir_.path(), fs::copy_options::recursive); }
  std::string path() const { return dir_.path(); }
  void remove(const std::string &rel) { fs::remove(dir_.path() + "/" + rel); }
  void replace(const std::string &rel, const std::string &text) { dir_.write(rel, text); }
  std::string first_lines(const std::string &rel, int n) const {
    std::ifstream in(dir_.path() + "/" + rel);
    std::string out, line;
    for (int i = 0; i < n && std::getline(in, line); ++i) out += line + "\n";
    return out;
  }

 private:
  test::TempDir dir_;
};

class MeshLoadTest : public test::HostTest {
 protected:
  void use(const MeshFolder &meshes, const std::string &config_dir = TAVRIN_SOURCE_DIR "/config") {
    world.reset();
    sim::WorldSettings s = test::world_settings();
    s.mesh_dir = meshes.path();
    s.config_dir = config_dir;
    world = std::make_unique<sim::World>(s);
  }
  std::string creation_error(const std::string &class_name) {
    try {
      create(class_name);
    } catch (const sim::MeshError &e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(MeshLoadTest, AMissingMeshStopsTheVesselNamingMeshAndVessel) {
  const struct {
    const char *build, *file, *message;
  } cases[] = {
      {"TavrinClean", "Ombrel/Stryvel.msh", "vessel 'Tavrin' (TavrinClean): mesh not found: Ombrel\\Stryvel"},
      {"TavrinArmed", "Ombrel/Stryvel-Hellfire6.msh",
       "vessel 'Tavrin' (TavrinArmed): mesh not found: Ombrel\\Stryvel-Hellfire6"},
      {"TavrinTanks", "Quarn/Plenmor-Droptanks.msh",
       "vessel 'Tavrin' (TavrinTanks): mesh not found: Quarn\\Plenmor-Droptanks"},
  };
  for (const auto &c : cases) {
    MeshFolder meshes;
    meshes.remove(c.file);
    use(meshes);
    const std::string e = creation_error(c.build);
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << e;
    EXPECT_NE(e.find(c.file), std::string::npos) << "names where it looked: " << e;
    EXPECT_TRUE(world->vessels.empty()) << c.build;
    EXPECT_EQ(world->fatal_error, e);
    ASSERT_FALSE(world->log.empty());
    EXPECT_EQ(world->log.back(), e);
  }
}

TEST_F(MeshLoadTest, AnUnreadableMeshNamesItsFileAndLine) {
  MeshFolder meshes;
  meshes.replace("Quarn/Plenmor-Cpit.msh", meshes.first_lines("Quarn/Plenmor-Cpit.msh", 40));
  use(meshes);
  const std::string e = creation_error("TavrinClean");
  EXPECT_NE(e.find("vessel 'Tavrin' (TavrinClean): mesh Quarn\\Plenmor-Cpit is unreadable: "), std::string::npos) << e;
  EXPECT_NE(e.find("Quarn/Plenmor-Cpit.msh:41: unexpected end of file"), std::string::npos) << e;
}

// What the simulator would misread stops the vessel as well, saying what the simulator does.
TEST_F(MeshLoadTest, AMeshTheSimulatorWouldMisreadStopsTheVessel) {
  // a group of ten lines, or of four with no geometry
  auto group = [](const std::string &label, bool empty) {
    return "LABEL " + label + "\nMATERIAL 0\nTEXTURE 0\n" +
           (empty ? "GEOM 0 0\n" : "GEOM 3 1\n0 0 0\n0 1 0\n1 0 0\n0 1 2\n");
  };
  const std::string head = "MSHX1\nGROUPS 2\n" + group("hull", false), tail = "MATERIALS 0\nTEXTURES 0\n";
  const struct {
    std::string text, message;
  } cases[] = {
      {head + group("rack", true) + tail,
       "Ombrel/Stryvel-Pod.msh:14: group 1 has no vertices: the simulator drops it and renumbers every later group"},
      {head + group(std::string(300, 'r'), false) + tail,
       "Ombrel/Stryvel-Pod.msh:11: a line of 306 characters: the simulator reads at most 255 a line and stops"},
  };
  for (const auto &c : cases) {
    MeshFolder meshes;
    meshes.replace("Ombrel/Stryvel-Pod.msh", c.text);
    use(meshes);
    const std::string e = creation_error("TavrinArmed");
    EXPECT_EQ(e.rfind("vessel 'Tavrin' (TavrinArmed): mesh Ombrel\\Stryvel-Pod is unreadable: ", 0), 0u) << e;
    EXPECT_NE(e.find(c.message), std::string::npos) << e;
    EXPECT_TRUE(world->vessels.empty());
  }
}

TEST_F(MeshLoadTest, AStoreWhoseMeshIsMissingFailsTheNextFrame) {
  MeshFolder meshes;
  test::TempDir config;
  config.write("Lost.cfg", "ClassName = Lost\nMeshName = Nowhere\\Lost\nSize = 1\nMass = 10\n");
  config.write("Found.cfg", "ClassName = Found\nMeshName = Ombrel\\Stryvel-Hellfire1\nSize = 1\nMass = 10\n");
  use(meshes, config.path());
  const sim::Vessel *found = world->create_vessel("found", "Found", nullptr);
  ASSERT_EQ(found->meshes.size(), 1u) << "a passive class is drawn with its MeshName";
  EXPECT_TRUE(found->meshes[0].mesh->found);
  EXPECT_FALSE(found->meshes[0].mesh->geometry.groups.empty());
  world->step();

  // as a module creates it: a null handle and a line in the log, then the run stops
  VESSELSTATUS2 vs{};
  vs.version = 2;
  EXPECT_EQ(oapiCreateVesselEx("lost", "Lost", &vs), nullptr);
  EXPECT_EQ(world->find_vessel("lost"), nullptr);
  EXPECT_THROW(world->step(), sim::MeshError);
  EXPECT_NE(world->fatal_error.find("vessel 'lost' (Lost): mesh not found: Nowhere\\Lost"), std::string::npos);
}

}  // namespace
