// The mesh set of each build as the host's mesh list holds it.
#include "tests/support/host_fixture.h"

namespace {

// One expected entry of a vessel's mesh list, its place in the vector being the mesh index.
// `offset` is compared only when `has_offset` is true, so rows without one carry a zero as filler.
struct MeshRow {
  const char *name;
  bool has_offset;
  sim::Vec3 offset;
  WORD visibility;
};

void expect_meshes(const sim::Vessel &v, const std::vector<MeshRow> &rows) {
  // The sizes must agree before the loop indexes both lists. A mismatch leaves this function only;
  // the calling test runs on.
  ASSERT_EQ(v.meshes.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("mesh " + std::to_string(i));
    EXPECT_EQ(v.meshes[i].mesh->name, rows[i].name);
    EXPECT_EQ(v.meshes[i].has_offset, rows[i].has_offset);
    if (rows[i].has_offset) {
      EXPECT_EQ(v.meshes[i].offset, rows[i].offset);
    }
    EXPECT_EQ(v.meshes[i].visibility, rows[i].visibility);
  }
}

class MeshSetTest : public test::HostTest {};

const sim::Vec3 kCockpit(0, -0.19, 3.77);

// The eight missile offsets are two columns a side (x 1.12 and 1.41, either sign) by two rows (y
// -1.02 and -1.25), numbered across the upper row first, negative x before positive.
TEST_F(MeshSetTest, ArmedCarriesAllEightMissiles) {
  const sim::Vessel *v = create("TavrinArmed");
  expect_meshes(*v, {
                        {"Ombrel\\StryvelA", false, sim::Vec3::Zero(), MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Pod", true, {0, -1.01, 1.5}, MESHVIS_EXTERNAL},
                        {"Quarn\\Plenmor-Cpit", true, kCockpit, MESHVIS_VC},
                        {"Ombrel\\Stryvel-Hellfire1", true, {-1.12, -1.02, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire2", true, {-1.41, -1.02, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire3", true, {-1.12, -1.25, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire4", true, {-1.41, -1.25, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire5", true, {1.12, -1.02, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire6", true, {1.41, -1.02, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire7", true, {1.12, -1.25, 1.55}, MESHVIS_EXTERNAL},
                        {"Ombrel\\Stryvel-Hellfire8", true, {1.41, -1.25, 1.55}, MESHVIS_EXTERNAL},
                    });
}

// The journal is switched on before the vessel is created, since the call happens during creation.
// The one expected entry is mesh index 2, the cockpit in the armed list, with mode 4, which is
// MESHVIS_VC; a second call for another mesh would fail the comparison.
TEST_F(MeshSetTest, ArmedSetsOnlyTheCockpitVisibility) {
  world->journal.enabled = true;
  create("TavrinArmed");
  EXPECT_EQ(world->journal.args_of("SetMeshVisibilityMode"), std::vector<std::string>{"2, 4"});
}

TEST_F(MeshSetTest, CleanAndTanks) {
  const std::vector<MeshRow> clean = {
      {"Ombrel\\Stryvel", false, sim::Vec3::Zero(), MESHVIS_EXTERNAL},
      {"Quarn\\Plenmor-Cpit", true, kCockpit, MESHVIS_VC},
  };
  // Both vessels live in the same world, hence the different names. The tanks build is the clean
  // list with one mesh appended, so the cockpit stays at index 1 in both.
  expect_meshes(*create("TavrinClean", "C"), clean);
  std::vector<MeshRow> tanks = clean;
  tanks.push_back({"Quarn\\Plenmor-Droptanks", false, sim::Vec3::Zero(), MESHVIS_EXTERNAL});
  expect_meshes(*create("TavrinTanks", "T"), tanks);
}

// Load order is not list order: the armed build loads its cockpit last, yet that mesh sits at
// index 2 of the vessel's list. The names carry quotes because the journal records string
// arguments quoted.
TEST_F(MeshSetTest, MeshesLoadInBuildOrder) {
  const std::vector<std::vector<std::string>> want = {
      {"\"Ombrel\\StryvelA\"", "\"Ombrel\\Stryvel-Pod\"", "\"Ombrel\\Stryvel-Hellfire1\"",
       "\"Ombrel\\Stryvel-Hellfire2\"", "\"Ombrel\\Stryvel-Hellfire3\"", "\"Ombrel\\Stryvel-Hellfire4\"",
       "\"Ombrel\\Stryvel-Hellfire5\"", "\"Ombrel\\Stryvel-Hellfire6\"", "\"Ombrel\\Stryvel-Hellfire7\"",
       "\"Ombrel\\Stryvel-Hellfire8\"", "\"Quarn\\Plenmor-Cpit\""},
      {"\"Ombrel\\Stryvel\"", "\"Quarn\\Plenmor-Cpit\""},
      {"\"Ombrel\\Stryvel\"", "\"Quarn\\Plenmor-Cpit\"", "\"Quarn\\Plenmor-Droptanks\""},
  };
  // `want` follows the order of kBuilds: armed, clean, tanks. A new world for each build keeps the
  // loads of the previous one out of the journal.
  for (int i = 0; i < 3; ++i) {
    reset_world();
    world->journal.enabled = true;
    create(test::kBuilds[i]);
    EXPECT_EQ(world->journal.args_of("oapiLoadMeshGlobal"), want[i]) << test::kBuilds[i];
  }
}

// The launches rebuild the set: body, pod and cockpit keep their indices, the missiles still
// carried move down.
TEST_F(MeshSetTest, ArmedAfterThreeAndAfterEightLaunches) {
  sim::Vessel *v = create("TavrinArmed");
  sim::place_in_flight(*v, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
  // Three key presses before a single step must give three launches, not one. The list goes from
  // 11 meshes to 8, and Hellfire4 moves from index 6 to index 3.
  for (int i = 0; i < 3; ++i) world->key_event(OAPI_KEY_J, true);
  world->step();
  const std::vector<MeshRow> fixed = {
      {"Ombrel\\StryvelA", false, sim::Vec3::Zero(), MESHVIS_EXTERNAL},
      {"Ombrel\\Stryvel-Pod", true, {0, -1.01, 1.5}, MESHVIS_EXTERNAL},
      {"Quarn\\Plenmor-Cpit", true, kCockpit, MESHVIS_VC},
  };
  std::vector<MeshRow> after_three = fixed;
  after_three.push_back({"Ombrel\\Stryvel-Hellfire4", true, {-1.41, -1.25, 1.55}, MESHVIS_EXTERNAL});
  after_three.push_back({"Ombrel\\Stryvel-Hellfire5", true, {1.12, -1.02, 1.55}, MESHVIS_EXTERNAL});
  after_three.push_back({"Ombrel\\Stryvel-Hellfire6", true, {1.41, -1.02, 1.55}, MESHVIS_EXTERNAL});
  after_three.push_back({"Ombrel\\Stryvel-Hellfire7", true, {1.12, -1.25, 1.55}, MESHVIS_EXTERNAL});
  after_three.push_back({"Ombrel\\Stryvel-Hellfire8", true, {1.41, -1.25, 1.55}, MESHVIS_EXTERNAL});
  expect_meshes(*v, after_three);
  // Five more presses make 3 + 5 = 8 launches, which leaves just the three fixed meshes.
  for (int i = 0; i < 5; ++i) world->key_event(OAPI_KEY_J, true);
  world->step();
  expect_meshes(*v, fixed);
}

// Store state is the vessel's own: a helicopter created after another has fired or dropped
// starts with full pylons and its tanks on.
TEST_F(MeshSetTest, ALaterVesselCarriesItsOwnStores) {
  for (const char *build : {"TavrinArmed", "TavrinTanks"}) {
    SCOPED_TRACE(build);
    reset_world();
    sim::Vessel *first = create(build, "First");
    sim::place_in_flight(*first, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
    // The full count is taken from the vessel itself, so the same check serves both builds: 11
    // meshes armed, 3 with tanks.
    const size_t full = first->meshes.size();
    // Both keys are pressed in both builds, and together they must take away exactly one mesh: 11
    // to 10 for the armed build, 3 to 2 for the tanks.
    world->key_event(OAPI_KEY_J, true);
    world->key_event(OAPI_KEY_K, true);
    world->step();
    EXPECT_EQ(first->meshes.size(), full - 1);
    // The second vessel joins the same world, with the module still loaded. Store state held in
    // module statics would show here as a count of full - 1.
    const sim::Vessel *second = create(build, "Second");
    EXPECT_EQ(second->meshes.size(), full);
  }
}

}  // namespace
