// Reading campaign files: what a good file gives, and bad input named by file and line.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/campaign/campaign_file.h"
#include "tests/support/temp_dir.h"

namespace {

using sim::campaign::Campaign;
using sim::campaign::CampaignError;
using sim::campaign::read_campaign;

// Each call overwrites the same c.toml, so one folder serves a whole table of cases, and the fixed
// name is what a test may expect as the campaign's name. The stream is a temporary that closes at
// the end of its statement, so the text is on disk before the path is returned.
std::string write(const test::TempDir &dir, const std::string &text) {
  const std::string path = dir.path() + "/c.toml";
  std::ofstream(path) << text;
  return path;
}

TEST(CampaignFile, ReadsGridsRangesAndDraws) {
  test::TempDir dir;
  // One file covers both spellings of 'set', a single string and a list, and both of 'values', a
  // range text and a list, along with the uniform and the normal draw.
  const Campaign c = read_campaign(write(dir,
                                         "scenario = \"armed_sortie\"\nuntil = 30\nframe_rate = 120\ninterval = 0.5\n"
                                         "seed = 9\ncount = 3\ntime_limit = 20\nfigures = [\"Tavrin.max_altitude_m\"]\n"
                                         "[[grid]]\nset = [\"A.fuel\", \"B.fuel\"]\nvalues = \"0.2:1:5\"\n"
                                         "[[grid]]\nset = \"A.altitude\"\nvalues = [10, 20]\n"
                                         "[[random]]\nset = \"A.heading\"\nuniform = [0, 360]\n"
                                         "[[random]]\nset = \"A.airspeed\"\nnormal = [20, 5]\nbounds = [0, 40]\n"));
  EXPECT_EQ(c.name, "c");
  EXPECT_EQ(c.scenario, "armed_sortie");
  EXPECT_EQ(c.until, 30);
  EXPECT_EQ(c.frame_rate, 120);
  EXPECT_EQ(c.interval, 0.5);
  EXPECT_EQ(c.seed, 9u);
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(c.time_limit, 20);
  ASSERT_EQ(c.grid.size(), 2u);
  // A list in 'set' makes one grid that moves all its fields together, so two [[grid]] tables give
  // two entries here, not three.
  EXPECT_EQ(c.grid[0].fields, (std::vector<std::string>{"A.fuel", "B.fuel"}));
  // a range's ends are exact and its steps read back as written
  EXPECT_EQ(c.grid[0].values, (std::vector<double>{0.2, 0.4, 0.6, 0.8, 1.0}));
  EXPECT_EQ(c.grid[0].line, 9);
  ASSERT_EQ(c.random.size(), 2u);
  EXPECT_FALSE(c.random[0].normal);
  EXPECT_TRUE(c.random[1].normal);
  // The limit comes from 'bounds' and not from the pair in 'normal', which holds 20 and 5.
  EXPECT_EQ(c.random[1].hi, 40);
}

TEST(CampaignFile, BadInputNamesFileAndLine) {
  const struct {
    const char *text, *line, *says;
  } cases[] = {
      {"until = 30\n", ":1:", "missing 'scenario'"},
      {"scenario = \"x\"\nuntil = -1\n", ":2:", "'until' must be > 0"},
      {"scenario = \"x\"\nuntill = 5\n", ":2:", "unknown key 'untill'"},
      {"scenario = \"x\"\nseed = 1.5\n", ":2:", "'seed' must be a whole number"},
      {"scenario = \"x\"\ncount = 0\n", ":2:", "'count' must be a whole number"},
      {"scenario = \"x\"\n[[grid]]\nset = \"A.fuel\"\nvalues = \"1:2\"\n", ":4:", "no range"},
      {"scenario = \"x\"\n[[grid]]\nset = \"A.fuel\"\nvalues = \"0:1:0\"\n", ":4:", "count must be"},
      {"scenario = \"x\"\n[[grid]]\nset = \"A.fuel\"\nvalues = []\n", ":4:", "'values' is empty"},
      {"scenario = \"x\"\n[[grid]]\nset = \"A.colour\"\nvalues = [1]\n", ":3:", "colour"},
      {"scenario = \"x\"\n[[grid]]\nvalues = [1]\n", ":2:", "missing 'set'"},
      {"scenario = \"x\"\n[[random]]\nset = \"A.fuel\"\nuniform = [1, 0]\n", ":4:", "lo < hi"},
      {"scenario = \"x\"\n[[random]]\nset = \"A.fuel\"\nnormal = [0.5, 0.1]\n", ":4:", "needs 'bounds"},
      {"scenario = \"x\"\n[[random]]\nset = \"A.fuel\"\nnormal = [0.5, 0.1]\nbounds = [0.6, 1]\n", ":5:", "hold the mean"},
      {"scenario = \"x\"\n[[random]]\nset = \"A.fuel\"\n", ":2:", "give one of"},
      {"scenario = \"x\"\ngrid = 3\n", ":2:", "write [[grid]]"},
      {"scenario = \"x\"\nrun_reports = \"some\"\n", ":2:", "'run_reports' must be"},
      {"scenario = \"x\"\nuntil = [\n", ":2:", "end-of-file"},   // TOML syntax, as toml++ says it
      {"scenario = \"x\"\ncount = 100000\n[[grid]]\nset = \"A.fuel\"\nvalues = \"0:1:10000\"\n", ":1:", "more than"},
  };
  test::TempDir dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = write(dir, c.text);
    try {
      read_campaign(path);
      // Reached only when the read returns; the catch below takes CampaignError alone, so another
      // exception type fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const CampaignError &e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(path + c.line, 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// A file that cannot be opened ends in the same exception type as bad content, so a caller needs
// one handler for both.
TEST(CampaignFile, UnreadableFileIsBadInput) {
  EXPECT_THROW(read_campaign("/nonexistent/c.toml"), CampaignError);
}

}  // namespace
