// A scenario whose vessel lacks a mesh, or has one the simulator would misread, neither checks
// nor flies: both end with exit 1 and a message naming the mesh and the vessel, as the simulator
// stops at a missing mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "sim/cli/run.h"
#include "sim/scenario/scenario.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(MeshCheck, AMissingOrMisreadMeshFailsCheckAndRunNamingMeshAndVessel) {
  const std::string cockpit = "Quarn/Plenmor-Cpit.msh";
  const struct {
    std::string replacement, wanted;   // replacement "": the mesh is removed
  } cases[] = {
      {"", "(TavrinClean): mesh not found: Quarn\\Plenmor-Cpit"},
      {"MSHX1\nGROUPS 1\nGEOM 3 0\n0 0 0\n0 1 0\n1 0 0\nMATERIALS 0\nTEXTURES 0\n",
       "(TavrinClean): mesh Quarn\\Plenmor-Cpit is unreadable: "},
  };
  for (const auto &c : cases) {
    test::TempDir meshes, out;
    fs::copy(TAVRIN_MESH_DIR, meshes.path(), fs::copy_options::recursive);
    if (c.replacement.empty())
      fs::remove(meshes.path() + "/" + cockpit);
    else
      meshes.write(cockpit, c.replacement);
    const auto s = sim::scenario::read_scenario(TAVRIN_SOURCE_DIR "/scenarios/clean_refuel.scn");
    sim::cli::Paths paths = sim::cli::default_paths();
    paths.mesh_dir = meshes.path();

    std::ostringstream check_out, check_err;
    EXPECT_EQ(sim::cli::check_scenario(s, paths, check_out, check_err), sim::cli::kExitFlightFailure);
    EXPECT_NE(check_err.str().find(c.wanted), std::string::npos) << check_err.str();
    EXPECT_NE(check_err.str().find("vessel '"), std::string::npos) << check_err.str();
    if (!c.replacement.empty()) {
      EXPECT_NE(check_err.str().find("group 0 has no triangles: the simulator drops it"), std::string::npos)
          << check_err.str();
    }

    sim::cli::RunOptions o;
    o.paths = paths;
    o.out_dir = out.path();
    o.quiet = true;
    std::ostringstream run_out, run_err;
    const auto r = sim::cli::run_scenario(s, o, run_out, run_err);
    EXPECT_EQ(r.exit_code, sim::cli::kExitFlightFailure);
    EXPECT_NE(run_err.str().find(c.wanted), std::string::npos) << run_err.str();
    EXPECT_EQ(r.summary.frames, 0) << "nothing flies without the mesh";
  }
}

}  // namespace
