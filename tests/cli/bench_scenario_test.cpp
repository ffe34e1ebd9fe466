// The benchmarks' scenarios fly what their figures say they fly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

const double kHoldAltitude = 50.0;   // where the hover scenario engages hold altitude [m]
const double kSettled = 150.0;       // by then the climb's overshoot has died away [s]
const double kBand = 1.0;            // [m]

// The hover the long-run and whole-program benchmarks fly: after the climb it holds its
// altitude, in the air, engine running, until the end of the run (here a quarter of an hour, a
// row every simulated second).
TEST(BenchScenario, HoverHoldsItsAltitude) {
  clitest::TempDir dir;
  const std::string out = dir.path() + "/out";
  const clitest::Result r = clitest::run_program("run '" TAVRIN_SOURCE_DIR "/bench/scenarios/hover.scn' --quiet --until 900 "
                                                 "--interval 1 --out '" + out + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const clitest::Csv csv = clitest::read_csv(out + "/telemetry.csv");
  const auto &t = csv.col.at("t_s"), &alt = csv.col.at("alt_m"), &contact = csv.col.at("ground_contact");
  const auto &rotor = csv.col.at("rotor_max_n");
  ASSERT_GT(t.size(), 0u);
  EXPECT_GE(t.back(), 900.0 - 1e-6);
  int checked = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] < kSettled) continue;
    ++checked;
    ASSERT_NEAR(alt[i], kHoldAltitude, kBand) << "at " << t[i] << " s";
    ASSERT_EQ(contact[i], 0.0) << "at " << t[i] << " s";
    ASSERT_GT(rotor[i], 0.0) << "engine running at " << t[i] << " s";
  }
  EXPECT_GT(checked, 700);
  for (const auto &e : clitest::read_json_lines(out + "/events.jsonl"))
    EXPECT_NE(e["type"], "impact") << e.dump();
}

}  // namespace
