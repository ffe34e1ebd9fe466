// A run folder's figures: every number of each vessel in the summary whatever it is called, and
// the impacts, store release, rest point and climb rate from the event log and the ground track.
#include <gtest/gtest.h>

#include <map>

#include "sim/campaign/run_figures.h"
#include "tests/support/temp_dir.h"

namespace {

using sim::campaign::read_run_figures;

std::map<std::string, double> by_name(const std::vector<sim::campaign::Figure> &figures) {
  std::map<std::string, double> m;
  for (const auto &f : figures) m[f.vessel + "." + f.name] = f.value;
  return m;
}

TEST(RunFigures, ReadsTheSummaryTheEventsAndTheTrack) {
  test::TempDir dir;
  // a renamed key beside its old name, a nested block, a flag, and machine figures left out
  dir.write("summary.json", R"({"outcome": "completed", "message": "", "wall_seconds": 0.3, "peak_memory_mb": 14,
    "frames": 600, "focus": {"vessel": "H"},
    "vessels": [{"name": "H", "class": "TavrinArmed", "landed": true, "max_altitude_m": 310.5, "peak_altitude_m": 310.5,
                 "figures": {"propellant_used_kg": 12}},
                {"name": "M1", "from_scenario": false, "max_airspeed_mps": 250}]})");
  dir.write("events.jsonl",
            "{\"t_s\":2,\"type\":\"vessel_created\",\"vessel\":\"M1\",\"by_module\":true,\"alt_m\":300,\"lng_deg\":0,\"lat_deg\":0}\n"
            "{\"t_s\":9,\"type\":\"impact\",\"vessel\":\"M1\",\"vspeed_mps\":-40,\"lng_deg\":0.01,\"lat_deg\":0}\n"
            "{\"t_s\":9.5,\"type\":\"touchdown\",\"vessel\":\"M1\",\"vspeed_mps\":-1}\n"
            "{\"t_s\":12,\"type\":\"landed\",\"vessel\":\"M1\",\"lng_deg\":0.0101,\"lat_deg\":0.0002}\n"
            "{\"t_s\":13,\"type\":\"landed\",\"ves");   // cut short by a stopped run
  dir.write("tracks.csv", "t_s,vessel,lng_deg,lat_deg,alt_m\n0,H,0,0,0\n5,H,0,0,20\n10,H,0,0,80\n15,H,0,0,100\n20,H,0,0,100\n");
  const auto r = read_run_figures(dir.path());
  ASSERT_TRUE(r.have_summary);
  EXPECT_EQ(r.outcome, "completed");
  const auto f = by_name(r.figures);
  EXPECT_EQ(f.at(".frames"), 600);
  EXPECT_FALSE(f.count(".wall_seconds"));
  EXPECT_FALSE(f.count(".peak_memory_mb"));
  EXPECT_EQ(f.at("H.max_altitude_m"), 310.5);
  EXPECT_EQ(f.at("H.peak_altitude_m"), 310.5);
  EXPECT_EQ(f.at("H.propellant_used_kg"), 12);
  EXPECT_EQ(f.at("H.landed"), 1);
  EXPECT_EQ(f.at("M1.from_scenario"), 0);
  EXPECT_EQ(f.at("M1.impacts"), 1);
  EXPECT_EQ(f.at("M1.touchdowns"), 1);
  EXPECT_EQ(f.at("M1.release_t_s"), 2);
  EXPECT_EQ(f.at("M1.release_alt_m"), 300);
  EXPECT_EQ(f.at("M1.first_contact_t_s"), 9);
  EXPECT_EQ(f.at("M1.first_contact_vspeed_mps"), -40);
  EXPECT_NEAR(f.at("M1.range_m"), 1111.9, 0.5);   // 0.01 degree of the mean radius
  EXPECT_EQ(f.at("M1.rest_lng_deg"), 0.0101);
  EXPECT_EQ(f.at("M1.rest_t_s"), 12);
  EXPECT_NEAR(f.at("H.max_climb_mps"), 80.0 / 10.0, 1e-12);   // 0..80 m over the first 10 s
}

TEST(RunFigures, AFolderWithoutOutputsHasNoFigures) {
  test::TempDir dir;
  const auto r = read_run_figures(dir.path());
  EXPECT_FALSE(r.have_summary);
  EXPECT_TRUE(r.figures.empty());
}

}  // namespace
