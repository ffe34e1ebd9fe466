// A streamed output reaches its file in whole chunks on the file's chunk grid.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/report/output_file.h"
#include "sim/report/text_file.h"
#include "tests/support/temp_dir.h"

namespace {

std::string read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextFile, WritesWholeChunksOnTheGridAndTheRestOnlyWhenFlushedOrCommitted) {
  test::TempDir dir;
  const std::string path = dir.path() + "/rows.csv", partial = sim::report::partial_name(path);
  const size_t kChunk = 8;
  sim::report::TextFile f(path, kChunk);
  std::string all;
  const auto add = [&](const std::string &text) {
    f.append(text);
    all += text;
    f.flush_if_full();
  };
  // what is in the file after each piece: everything up to the last grid line passed
  const struct {
    const char *text;
    size_t on_disk;
  } steps[] = {{"abc", 0}, {"defgh", 8}, {"ijklmnopqrstu", 16}, {"v", 16}, {"wxyz0123456789", 32}};
  for (const auto &s : steps) {
    add(s.text);
    EXPECT_EQ(read(partial), all.substr(0, s.on_disk)) << "after " << s.text;
  }
  // a flush writes the rest off the grid; the next chunk ends on the grid again
  f.flush();
  EXPECT_EQ(read(partial), all);
  add("ABCDEFGHIJKL");   // 36 + 12 = 48 bytes: ends on the grid
  EXPECT_EQ(read(partial), all);
  add("KLMNOPQRS");   // 57: the grid line at 56
  EXPECT_EQ(read(partial), all.substr(0, 56));
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(read(path), all);
}

// Text made in place keeps only what the maker says it used, however much room it asked, and
// survives the buffer growing past its first size.
TEST(TextFile, TextMadeInPlaceKeepsWhatWasAddedThroughGrowth) {
  test::TempDir dir;
  const std::string path = dir.path() + "/made.csv";
  sim::report::TextFile f(path, 8);
  std::string all;
  for (int i = 0; i < 400; ++i) {
    const std::string line = std::to_string(i * 7919) + "\n";
    char *p = f.room(64 * 1024);   // far more than the first buffer holds
    std::memset(p, '#', 64 * 1024);
    std::memcpy(p, line.data(), line.size());
    f.added(line.size());
    f.append(i % 2 ? "," : "");
    all += line + (i % 2 ? "," : "");
    f.flush_if_full();
  }
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(read(path), all);
}

}  // namespace
