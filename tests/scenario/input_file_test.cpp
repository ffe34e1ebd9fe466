// Input files are read only when they are regular files of bounded size, and messages about
// them quote the input clipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sim/modules/input_file.h"
#include "sim/modules/message_text.h"
#include "sim/modules/vessel_class.h"
#include "sim/scenario/scenario.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The message an input's reading throws, or "" when it reads.
template <typename Read>
std::string refusal(Read read) {
  try {
    read();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "";
}

TEST(InputFile, OnlyBoundedRegularFilesAreRead) {
  test::TempDir dir;
  const std::string d = dir.path();
  dir.write("ok.cfg", "Mass = 45\n");
  fs::create_directory(d + "/folder.cfg");
  ASSERT_EQ(mkfifo((d + "/fifo.cfg").c_str(), 0644), 0);
  // sparse: 65 MB long without taking the space
  dir.write("huge.cfg", "");
  ASSERT_EQ(truncate((d + "/huge.cfg").c_str(), 65 << 20), 0);
  fs::create_symlink(d + "/ok.cfg", d + "/link.cfg");

  EXPECT_EQ(sim::read_input_file(d + "/ok.cfg"), "Mass = 45\n");
  EXPECT_EQ(sim::read_input_file(d + "/link.cfg"), "Mass = 45\n") << "an input may be a link to a file";
  const struct {
    const char *name, *reason;
  } refused[] = {{"folder.cfg", "is a directory"},
                 {"fifo.cfg", "is not a regular file"},   // refused by type, so it never blocks
                 {"huge.cfg", "is larger than 64 MB"},
                 {"missing.cfg", "No such file"}};
  for (const auto &r : refused) {
    const std::string path = d + "/" + r.name;
    EXPECT_NE(refusal([&] { sim::read_input_file(path); }).find(r.reason), std::string::npos) << r.name;
    const std::string cls = refusal([&] { sim::read_class_file(path, "X"); });
    EXPECT_NE(cls.find(path + ": cannot read the class file of class 'X': " + r.reason), std::string::npos) << cls;
    const std::string scn = refusal([&] { sim::scenario::read_scenario(path); });
    EXPECT_NE(scn.find(path + ": cannot read the scenario: " + r.reason), std::string::npos) << scn;
  }
  EXPECT_NE(refusal([&] { sim::read_input_file("/dev/zero"); }).find("is not a regular file"), std::string::npos);
}

TEST(InputFile, MessagesQuoteAtMostEightyCharactersOfTheInput) {
  const std::string long_word(10 << 20, 'x');
  const struct {
    std::string message, clipped;
  } cases[] = {
      {"a:1: got 'short'", "a:1: got 'short'"},
      {"a:1: got '" + long_word + "'", "a:1: got '" + std::string(80, 'x') + "...'"},
      {"got '" + long_word + "' and '" + long_word + "'",
       "got '" + std::string(80, 'x') + "...' and '" + std::string(80, 'x') + "...'"},
      {"no quotes", "no quotes"},
      // control codes from a file arrive on a terminal as text, cut by what they were in the file
      {"got '\x1b[2J\t' \x07", "got '\\x1b[2J\\x09' \\x07"},
      {"got '" + std::string(79, 'x') + "\x1b[31m'", "got '" + std::string(79, 'x') + "\\x1b...'"},
      {"C1 '\xc2\x9b' and DEL '\x7f', not '\xc3\xa9'", "C1 '\\xc2\\x9b' and DEL '\\x7f', not '\xc3\xa9'"},
  };
  for (const auto &c : cases) EXPECT_EQ(sim::clip_quotes(c.message), c.clipped);
  // quotes inside the input break the pairing; the whole stays bounded all the same
  const std::string odd = sim::clip_quotes("got 'a'" + long_word + "'");
  EXPECT_LE(odd.size(), sim::kMaxMessage + 3);
  const std::string bad_class = refusal([&] { sim::parse_class_file("Mass = " + long_word + "\n", "c.cfg", "C"); });
  EXPECT_NE(bad_class.find("c.cfg:1: Mass expects 1 number(s), got '" + std::string(80, 'x') + "...'"), std::string::npos)
      << bad_class.substr(0, 200);
}

}  // namespace
