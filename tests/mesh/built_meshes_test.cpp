// The meshes the build makes, read back under the simulator's rules: every file in the data
// folder is one we expect, reads without error (so no group is empty and no line too long) and
// has the groups the module's animations and mesh set count on.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "sim/mesh/mesh_file.h"

namespace {

namespace fs = std::filesystem;

// Mesh files under the data folder and their group counts.
std::map<std::string, size_t> expected_meshes() {
  std::map<std::string, size_t> m = {{"Ombrel/Stryvel.msh", 218},   {"Ombrel/StryvelA.msh", 218},
                                     {"Ombrel/Stryvel-Pod.msh", 3}, {"Quarn/Plenmor-Cpit.msh", 184},
                                     {"Quarn/Plenmor-Droptanks.msh", 2}};
  for (int k = 1; k <= 8; ++k) m["Ombrel/Stryvel-Hellfire" + std::to_string(k) + ".msh"] = 3;
  return m;
}

TEST(BuiltMeshes, EveryMeshReadsUnderTheSimulatorsRules) {
  auto expected = expected_meshes();
  size_t seen = 0;
  for (const auto &entry : fs::recursive_directory_iterator(TAVRIN_MESH_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), TAVRIN_MESH_DIR).generic_string();
    const auto it = expected.find(rel);
    ASSERT_NE(it, expected.end()) << "a mesh nobody expects: " << rel;
    sim::mesh::Mesh m;
    ASSERT_NO_THROW(m = sim::mesh::read_mesh_file(entry.path().string())) << rel;
    EXPECT_EQ(m.groups.size(), it->second) << rel;
    for (size_t g = 0; g < m.groups.size(); ++g) {
      EXPECT_GE(m.groups[g].triangles.size(), 1u) << rel << " group " << g;
      EXPECT_FALSE(m.groups[g].label.empty()) << rel << " group " << g << " says what it is";
    }
    ++seen;
  }
  EXPECT_EQ(seen, expected.size());
}

}  // namespace
