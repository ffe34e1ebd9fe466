// The run's own files and clock: outputs that never follow a link or block on a FIFO, the
// default folder that stays under out/, frames cut at the end and samples that always advance.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sim/cli/run_clock.h"
#include "sim/report/output_file.h"
#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::read_text;
using clitest::TempDir;
using sim::report::OutputFile;

TEST(OutputFile, WritesRegularFilesAndRefusesEverythingElseWithoutTouchingIt) {
  TempDir dir;
  const std::string d = dir.path();
  dir.write("target.txt", "precious");
  dir.write("old.csv", "a much longer old content");
  fs::create_symlink(d + "/target.txt", d + "/link.csv");
  fs::create_symlink(d + "/missing.txt", d + "/dangling.csv");
  fs::create_directory(d + "/folder.csv");
  ASSERT_EQ(mkfifo((d + "/fifo.csv").c_str(), 0644), 0);

  {
    OutputFile fresh(d + "/new.csv"), old(d + "/old.csv");
    ASSERT_TRUE(fresh.is_open() && old.is_open()) << fresh.error() << old.error();
    fresh << "new";
    old << "short";
  }
  EXPECT_EQ(read_text(d + "/new.csv"), "new");
  EXPECT_EQ(read_text(d + "/old.csv"), "short") << "an existing output is replaced whole";

  const struct {
    const char *name, *reason;
  } refused[] = {{"link.csv", "is a symbolic link"},
                 {"dangling.csv", "is a symbolic link"},
                 {"folder.csv", "is a directory"},
                 {"fifo.csv", "is not a regular file"}};
  for (const auto &r : refused) {
    OutputFile f(d + "/" + r.name);   // a FIFO without a reader must not block here
    EXPECT_FALSE(f.is_open()) << r.name;
    EXPECT_FALSE(f << "x") << r.name;
    EXPECT_NE(f.error().find(r.reason), std::string::npos) << f.error();
    EXPECT_EQ(sim::report::unwritable_reason(d + "/" + r.name), r.reason);
  }
  EXPECT_EQ(read_text(d + "/target.txt"), "precious");
  EXPECT_FALSE(fs::exists(d + "/missing.txt")) << "a dangling link's target is not created";
  EXPECT_EQ(sim::report::unwritable_reason(d + "/old.csv"), "");
  EXPECT_EQ(sim::report::unwritable_reason(d + "/absent.csv"), "");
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
