// A campaign's runs follow from its file alone: the grid order, the draws of a stated seed (the
// same figures on every machine), and each run computed without the runs before it.
#include <gtest/gtest.h>

#include <random>

#include "sim/campaign/draw.h"
#include "sim/campaign/run_plan.h"

namespace {

using namespace sim::campaign;

Campaign two_grids() {
  Campaign c;
  c.scenario = "s.scn";
  c.count = 2;
  c.grid = {{1, {"A.fuel"}, {0.5, 1}}, {2, {"A.altitude", "B.altitude"}, {10, 20, 30}}};
  return c;
}

TEST(RunPlan, LastGridVariesFastestThenTheRepeat) {
  const Campaign c = two_grids();
  const RunPlan plan(c);
  ASSERT_EQ(plan.size(), 12);
  const struct {
    long index;
    double fuel, altitude;
  } cases[] = {{0, 0.5, 10}, {1, 0.5, 10}, {2, 0.5, 20}, {5, 0.5, 30}, {6, 1, 10}, {11, 1, 30}};
  for (const auto &k : cases) {
    const auto s = plan.settings(k.index);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].value, k.fuel) << k.index;
    EXPECT_EQ(s[1].field, "A.altitude");
    EXPECT_EQ(s[1].value, k.altitude) << k.index;
    EXPECT_EQ(s[2].field, "B.altitude");
    EXPECT_EQ(s[2].value, k.altitude);
  }
}

TEST(RunPlan, ArgumentsCarryTheRunOptionsAndSettings) {
  Campaign c = two_grids();
  c.until = 30;
  c.interval = 0.25;
  const RunPlan plan(c);
  EXPECT_EQ(plan.arguments(7, "/o/runs/000007"),
            (std::vector<std::string>{"run", "s.scn", "--quiet", "--out", "/o/runs/000007", "--until", "30", "--interval",
                                      "0.25", "--set", "A.fuel=1", "--set", "A.altitude=10", "--set", "B.altitude=10"}));
}

TEST(Draw, TheSameSeedGivesTheSameNumbersEverywhere) {
  // the engine's sequence is the standard's (its 10000th number is stated there), and the
  // transforms are ours: these figures never change from one machine or library to another
  std::mt19937_64 engine;
  engine.discard(9999);
  EXPECT_EQ(engine(), 9981545732273789042ULL);
  Draw d(42, 0);
  EXPECT_EQ(number_text(d.uniform(0, 1)), "0.8455738971182607");
  EXPECT_EQ(number_text(d.uniform(-5, 5)), "2.6123410058045513");
  Draw again(42, 0), other_run(42, 1), other_seed(43, 0);
  const double first = again.uniform(0, 1);
  EXPECT_EQ(first, Draw(42, 0).uniform(0, 1));
  EXPECT_NE(first, other_run.uniform(0, 1));
  EXPECT_NE(first, other_seed.uniform(0, 1));
}

TEST(Draw, NormalDrawsStayInBoundsAroundTheMean) {
  double sum = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    Draw d(7, static_cast<uint64_t>(i));
    const double v = d.normal(10, 2, 7, 12);
    ASSERT_GE(v, 7);
    ASSERT_LE(v, 12);
    sum += v;
  }
  EXPECT_NEAR(sum / n, 9.8, 0.15);   // the upper bound is nearer the mean, so the mean moves down
}

TEST(RunPlan, RandomRunsAreComputedFromTheirIndexAlone) {
  Campaign c;
  c.seed = 5;
  c.count = 1000;
  c.random = {{1, {"A.heading"}, false, 0, 360, 0, 0}};
  const RunPlan plan(c);
  const double late = plan.settings(999)[0].value;
  for (long i = 0; i < 999; ++i) plan.settings(i);
  EXPECT_EQ(plan.settings(999)[0].value, late);
  EXPECT_GE(late, 0);
  EXPECT_LT(late, 360);
}

TEST(NumberText, ShortestTextThatReadsBack) {
  EXPECT_EQ(number_text(0.1), "0.1");
  EXPECT_EQ(number_text(2), "2");
  EXPECT_EQ(number_text(1e-7), "1e-07");
  EXPECT_EQ(run_folder_name(42), "000042");
}

}  // namespace
