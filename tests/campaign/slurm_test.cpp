// A campaign flown through a Slurm job array gives the database the same campaign flown here
// gives. Needs a cluster that answers (scripts/setup-slurm.sh start, then SLURM_CONF): without
// one the test is skipped, except in CI (CI=true), where a missing cluster is a failure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/campaign/campaign_support.h"
#include "tests/cli/cli_support.h"

namespace {

using clitest::run_program;

bool slurm_answers() { return clitest::run_command("sinfo -h -o %T 2>/dev/null | grep -qE 'idle|mixed|alloc' && echo up").output.find("up") != std::string::npos; }

TEST(Slurm, AJobArrayGivesTheSameDatabaseAsALocalCampaign) {
  if (!slurm_answers()) {
    const char *ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "no Slurm cluster answers: CI runs scripts/setup-slurm.sh start first";
    GTEST_SKIP() << "no Slurm cluster answers (scripts/setup-slurm.sh start, then export SLURM_CONF=...)";
  }
  clitest::TempDir dir;
  const std::string file = dir.write("array.toml",
                                     "scenario = \"armed_sortie\"\nuntil = 15\nseed = 4\ncount = 2\n"
                                     "[[grid]]\nset = \"Tavrin.fuel\"\nvalues = [0.4, 0.9]\n"
                                     "[[random]]\nset = \"Tavrin.heading\"\nnormal = [90, 30]\nbounds = [0, 180]\n");
  const auto local = run_program("campaign '" + file + "' --out '" + dir.path() + "/local'");
  ASSERT_EQ(local.exit_code, 0) << local.output;
  const auto array = run_program("campaign '" + file + "' --slurm --tasks 3 --out '" + dir.path() + "/array'");
  ASSERT_EQ(array.exit_code, 0) << array.output;
  EXPECT_NE(array.output.find("job array of 3 task(s)"), std::string::npos) << array.output;
  const auto a = campaigntest::results(dir.path() + "/local/campaign.sqlite");
  ASSERT_EQ(a.size() > 4, true);
  EXPECT_EQ(a, campaigntest::results(dir.path() + "/array/campaign.sqlite"));

  // returning at once, then collecting what the tasks left in the folders
  const auto quick = run_program("campaign '" + file + "' --slurm --no-wait --out '" + dir.path() + "/later'");
  ASSERT_EQ(quick.exit_code, 0) << quick.output;
  EXPECT_NE(quick.output.find("--collect"), std::string::npos) << quick.output;
  clitest::run_command("job=$(cut -d';' -f1 '" + dir.path() + "/later/slurm/job-id.txt'); for i in $(seq 1 240); do "
                       "squeue -h -j \"$job\" 2>/dev/null | grep -q . || break; sleep 0.5; done");
  const auto collected = run_program("campaign '" + file + "' --out '" + dir.path() + "/later' --collect");
  ASSERT_EQ(collected.exit_code, 0) << collected.output;
  EXPECT_EQ(a, campaigntest::results(dir.path() + "/later/campaign.sqlite"));
}

}  // namespace
