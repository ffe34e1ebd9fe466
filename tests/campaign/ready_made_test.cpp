// The ready-made campaigns read, plan their runs, and the robustness one ends without failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/campaign/campaign_file.h"
#include "sim/campaign/run_plan.h"
#include "tests/campaign/campaign_support.h"
#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
// The source folder is a string literal set by the build and joined to the next one at compile
// time, so the campaigns are found from any working folder.
const std::string kCampaigns = TAVRIN_SOURCE_DIR "/campaigns";

TEST(ReadyMadeCampaigns, EveryOneReadsAndNamesItsScenario) {
  int seen = 0;
  for (const auto &e : fs::directory_iterator(kCampaigns)) {
    if (e.path().extension() != ".toml") continue;
    SCOPED_TRACE(e.path().string());
    const sim::campaign::Campaign c = sim::campaign::read_campaign(e.path().string());
    // The reader must hand back a path that exists as it stands, not just a scenario's bare name.
    EXPECT_TRUE(fs::exists(c.scenario)) << c.scenario;
    EXPECT_FALSE(c.figures.empty());
    EXPECT_GT(sim::campaign::RunPlan(c).size(), 1);
    ++seen;
  }
  // Without this floor an empty folder would skip the loop and pass.
  EXPECT_GE(seen, 5);
}

TEST(ReadyMadeCampaigns, RandomStartsEndWithoutFailure) {
#ifdef TAVRIN_SANITIZED
  // The skip returns from the test, so nothing below it runs in that build.
  GTEST_SKIP() << "200 flights under the sanitizer take minutes; the normal build flies them";
#endif
  clitest::TempDir dir;
  const auto r = clitest::run_program("campaign '" + kCampaigns + "/random_starts.toml' --jobs 4 --out '" + dir.path() + "/rs'");
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // The summary line is checked besides the exit code, so a campaign that flew fewer than 200 runs
  // does not pass.
  EXPECT_NE(r.output.find("200 of 200 runs recorded, 0 failed"), std::string::npos) << r.output;
}

}  // namespace
