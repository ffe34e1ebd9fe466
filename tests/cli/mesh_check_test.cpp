// A scenario whose vessel lacks a mesh neither checks nor flies: both end with exit 1 and a
// message naming the mesh and the vessel, as the simulator stops at a missing mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "sim/cli/run.h"
#include "sim/scenario/scenario.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(MeshCheck, AMissingMeshFailsCheckAndRunNamingMeshAndVessel) {
  test::TempDir meshes, out;
  fs::copy(TAVRIN_MESH_DIR, meshes.path(), fs::copy_options::recursive);
  fs::remove(meshes.path() + "/Quarn/Plenmor-Cpit.msh");
  const auto s = sim::scenario::read_scenario(TAVRIN_SOURCE_DIR "/scenarios/clean_refuel.scn");
  sim::cli::Paths paths = sim::cli::default_paths();
  paths.mesh_dir = meshes.path();
  const std::string wanted = "(TavrinClean): mesh not found: Quarn\\Plenmor-Cpit";

  std::ostringstream check_out, check_err;
  EXPECT_EQ(sim::cli::check_scenario(s, paths, check_out, check_err), sim::cli::kExitFlightFailure);
  EXPECT_NE(check_err.str().find(wanted), std::string::npos) << check_err.str();
  EXPECT_NE(check_err.str().find("vessel '"), std::string::npos) << check_err.str();

  sim::cli::RunOptions o;
  o.paths = paths;
  o.out_dir = out.path();
  o.quiet = true;
  std::ostringstream run_out, run_err;
  const auto r = sim::cli::run_scenario(s, o, run_out, run_err);
  EXPECT_EQ(r.exit_code, sim::cli::kExitFlightFailure);
  EXPECT_NE(run_err.str().find(wanted), std::string::npos) << run_err.str();
  EXPECT_EQ(r.summary.frames, 0) << "nothing flies without the mesh";
}

}  // namespace
