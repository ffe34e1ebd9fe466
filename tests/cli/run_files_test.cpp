// The run's own files and clock: outputs that are whole or under a partial name, never written
// through a link, the default folder that stays under out/, frames cut at the end and at the
// plan's times, and samples that always advance.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "sim/cli/run_clock.h"
#include "sim/report/output_file.h"
#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::read_text;
using clitest::TempDir;
using sim::report::OutputFile;

TEST(OutputFile, ReplacesWhatHadItsNameOnlyWhenWholeAndNeverWritesThroughIt) {
  TempDir dir;
  const std::string d = dir.path();
  dir.write("target.txt", "precious");
  dir.write("old.csv", "a much longer old content");
  ASSERT_EQ(link((d + "/old.csv").c_str(), (d + "/backup.csv").c_str()), 0);
  fs::create_symlink(d + "/target.txt", d + "/link.csv");
  fs::create_symlink(d + "/missing.txt", d + "/dangling.csv");
  ASSERT_EQ(mkfifo((d + "/fifo.csv").c_str(), 0644), 0);
  // what an earlier, broken run left under the partial names, a link among them
  fs::create_symlink(d + "/target.txt", d + "/link.partial.csv");
  dir.write("old.partial.csv", "half a file");

  for (const char *name : {"new.csv", "old.csv", "link.csv", "dangling.csv", "fifo.csv"}) {
    OutputFile f(d + "/" + name);
    ASSERT_TRUE(f.is_open()) << f.error();
    f << "fresh " << name;
    f.flush();
    EXPECT_EQ(read_text(sim::report::partial_name(d + "/" + name)), std::string("fresh ") + name)
        << "written under the partial name until whole";
    ASSERT_TRUE(f.commit()) << f.error();
    EXPECT_EQ(read_text(d + "/" + name), std::string("fresh ") + name);
    EXPECT_FALSE(fs::exists(sim::report::partial_name(d + "/" + name))) << name;
  }
  EXPECT_EQ(read_text(d + "/backup.csv"), "a much longer old content") << "a hard link's other name keeps its text";
  EXPECT_EQ(read_text(d + "/target.txt"), "precious");
  EXPECT_FALSE(fs::exists(d + "/missing.txt")) << "a dangling link's target is not created";

  {
    OutputFile unfinished(d + "/cut.csv");
    unfinished << "half";
  }
  EXPECT_FALSE(fs::exists(d + "/cut.csv"));
  EXPECT_EQ(read_text(d + "/cut.partial.csv"), "half") << "an output never committed keeps the name that says so";

  fs::create_directory(d + "/folder.csv");
  fs::create_directory(d + "/taken.partial.csv");
  OutputFile onto_folder(d + "/folder.csv"), taken(d + "/taken.csv");
  EXPECT_FALSE(onto_folder.commit());
  EXPECT_NE(onto_folder.error().find("folder.csv"), std::string::npos) << onto_folder.error();
  EXPECT_FALSE(taken.is_open());
  EXPECT_NE(taken.error().find("is a directory"), std::string::npos) << taken.error();
  EXPECT_EQ(sim::report::unwritable_reason(d + "/link.partial.csv"), "");
}

TEST(OutputFile, PartialNamesSayWhatTheyAre) {
  const struct {
    const char *path, *partial;
  } cases[] = {{"o/telemetry.csv", "o/telemetry.partial.csv"},
               {"o/telemetry.schema.json", "o/telemetry.schema.partial.json"},
               {"a.b/notes", "a.b/notes.partial"},
               {"o/.hidden", "o/.hidden.partial"}};
  for (const auto &c : cases) EXPECT_EQ(sim::report::partial_name(c.path), c.partial) << c.path;
}

TEST(OutputFile, TheDefaultFolderStaysUnderOut) {
  const struct {
    const char *name, *folder;
  } cases[] = {{"armed_sortie", "out/armed_sortie"}, {"..", "out/scenario"}, {".", "out/scenario"},
               {"", "out/scenario"},                 {"a/../../b", "out/a_.._.._b"}, {"..\\x", "out/_x"},
               {".hidden", "out/hidden"},            {"v1.2", "out/v1.2"}, {"sp ace", "out/sp_ace"}};
  for (const auto &c : cases) EXPECT_EQ(sim::report::default_out_dir(c.name), c.folder) << c.name;
}

TEST(RunClock, TheLastFrameEndsAtTheEndTime) {
  const struct {
    double step, now, end, frame;
  } cases[] = {
      {1.0 / 60, 0, 20, 1.0 / 60},       // an ordinary frame
      {1666.7, 0, 20, 20},               // one frame at high time acceleration, cut to the end
      {0.25, 19.9, 20, 0.1},             // the last frame shortened
      {0.25, 20, 20, 0},                 // the end reached: no frame
      {0.25, 20 - 1e-12, 20, 0},         // reached within the clock's rounding
      {0.25, 25, 20, 0},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(sim::cli::frame_length(c.step, c.now, c.end), c.frame, 1e-12) << c.step << " " << c.now;
}

TEST(RunClock, AFrameIsCutAtADueTimeInsideIt) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double frame, now, due, cut;
  } cases[] = {
      {1666.7, 10, 15, 5},          // a timed line inside one long frame
      {1666.7, 10, inf, 1666.7},    // nothing timed waits
      {0.25, 10, 10, 0.25},         // due now: it has fired already
      {0.25, 10, 10.25, 0.25},      // due at the frame's end
      {0.25, 10, 10.25 - 1e-12, 0.25},   // ... within the clock's rounding: no sliver of a frame
      {0.25, 10, 30, 0.25},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(sim::cli::cut_at(c.frame, c.now, c.due), c.cut, 1e-12) << c.frame << " " << c.now << " " << c.due;
}

TEST(RunClock, SamplesAlwaysAdvance) {
  const struct {
    double due, now, interval, next;
  } cases[] = {
      {0, 0, 0.5, 0.5},           // on the grid
      {0.5, 0.52, 0.5, 1.0},      // a frame a little past the due time keeps the grid
      {0, 3.7, 0.5, 4.0},         // a frame longer than the interval: the grid point after it
      {3.0, 4 - 1e-12, 0.5, 4.5}, // ... not the one just reached
      {0, 100, 1e-20, 100},       // finer than the clock: every frame
      {0, 100, 1e-12, 100},
      {7, 100, 0, 100},           // no interval: every frame
  };
  for (const auto &c : cases)
    EXPECT_NEAR(sim::cli::next_due(c.due, c.now, c.interval), c.next, 1e-9) << c.due << " " << c.now << " " << c.interval;
}

}  // namespace
