// Hostile input to the program: every case ends with its exit code and a message naming the
// file (and the line, where there is one), and nothing outside the run's output folder is created
// or changed: links planted where outputs go keep their targets as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::read_text;
using clitest::run_program;
using clitest::TempDir;

const std::string kPassive = "BEGIN_SHIPS\nM:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed Earth\nEND\nEND_SHIPS\n";

// A helicopter in flight over (0, 0); `lines` are its status lines after STATUS (from line 4 on).
std::string in_flight(const std::string &lines) {
  return "BEGIN_SHIPS\nT:TavrinClean\n  STATUS Orbiting Earth\n" + lines + "END\nEND_SHIPS\n";
}

struct Hostile {
  const char *what;
  std::string file;       // scenario written into the working folder ("" for none)
  std::string text;
  std::string args;       // run in the working folder
  int exit_code;
  std::string message;    // expected in the output
  // where the run may write, relative to the working folder ("" nowhere): a run refused at its
  // ships has opened its logs there already
  std::string out_dir;
};

void PrintTo(const Hostile &h, std::ostream *os) { *os << h.what; }

const char *const kOutputs[] = {"telemetry.csv", "telemetry.schema.json", "tracks.csv", "events.jsonl",
                                "summary.json",  "report.html",           "host.log",   "sound.log"};

// Every entry under a folder: file contents, link targets, "dir", or "special".
std::map<std::string, std::string> snapshot(const std::string &root) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path &p = it->path();
    const std::string rel = fs::relative(p, root).string();
    if (it->is_symlink()) out[rel] = "-> " + fs::read_symlink(p).string();
    else if (it->is_directory()) out[rel] = "dir";
    else if (it->is_regular_file()) out[rel] = read_text(p.string());
    else out[rel] = "special";
  }
  return out;
}

bool is_output(const std::string &rel, const std::string &out_dir) {
  if (out_dir.empty()) return false;
  if (rel == out_dir || out_dir.rfind(rel + "/", 0) == 0) return true;   // the folder and its parents
  for (const char *name : kOutputs)
    if (rel == out_dir + "/" + name) return true;
  return false;
}

class HostileInput : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, EndsWithItsCodeAndChangesNothingOutsideTheOutputFolder) {
  const Hostile &h = GetParam();
  TempDir root;
  // outside the working folder, a file the links point at; inside, a stray file, a folder and a
  // FIFO, and an output folder whose summary and telemetry are links to files outside it
  root.write("outside.txt", "precious");
  const std::string work = root.path() + "/work";
  fs::create_directories(work + "/o");
  fs::create_directories(work + "/adir.scn");
  ASSERT_EQ(mkfifo((work + "/fifo.scn").c_str(), 0644), 0);
  root.write("work/notes.txt", "keep me");
  root.write("work/o/notes.txt", "keep me too");
  fs::create_symlink("../../outside.txt", work + "/o/summary.json");
  fs::create_symlink("../notes.txt", work + "/o/telemetry.csv");
  if (!h.file.empty()) root.write("work/" + h.file, h.text);
  const auto before = snapshot(root.path());

  const auto r = run_program(h.args, work);
  EXPECT_EQ(r.exit_code, h.exit_code) << r.output;
  EXPECT_NE(r.output.find(h.message), std::string::npos) << "expected \"" << h.message << "\" in\n" << r.output;
  EXPECT_LT(r.output.size(), 4000u) << "messages quote the input clipped";

  const auto after = snapshot(root.path());
  for (const auto &[rel, what] : before)
    if (!is_output(rel, "work/" + h.out_dir)) {
      auto it = after.find(rel);
      EXPECT_TRUE(it != after.end() && it->second == what) << rel << " was changed or removed";
    }
  for (const auto &[rel, what] : after)
    EXPECT_TRUE(before.count(rel) || is_output(rel, "work/" + h.out_dir)) << rel << " was created";
  EXPECT_EQ(read_text(root.path() + "/outside.txt"), "precious");
}

const std::string kLongLine = "BEGIN_FLIGHTPLAN\n  AT 0 KEY " + std::string(10 << 20, 'G') + "\nEND_FLIGHTPLAN\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    ::testing::Values(
        // initial states no vessel can fly from, in a run and in a check
        Hostile{"centre_of_the_planet", "c.scn", in_flight("  RPOS 0 0 0\n"), "run c.scn --quiet --out r", 2,
                "c.scn:4: ship 'T': it starts 6.37", "r"},
        Hostile{"centre_checked", "c.scn", in_flight("  RPOS 0 0 0\n"), "check c.scn", 2, "inside the planet", ""},
        Hostile{"altitude_beyond_any_flight", "a.scn", in_flight("  POS 0 0\n  ALT 1e308\n"), "check a.scn", 2,
                "a.scn:5: ship 'T': the position lies", ""},
        Hostile{"speed_beyond_any_flight", "v.scn", in_flight("  POS 0 0\n  ALT 500\n  RVEL 1e308 0 0\n"),
                "run v.scn --quiet", 2, "v.scn:6: ship 'T': the speed of 1e+308 m/s is beyond", "out/v"},
        Hostile{"deep_underground", "u.scn", in_flight("  POS 0 0\n  ALT -5000\n"), "run u.scn --quiet", 2,
                "u.scn:5: ship 'T': it starts 500", "out/u"},
        Hostile{"spinning_beyond_reason", "s.scn", in_flight("  POS 0 0\n  ALT 500\n  VROT 0 1e300 0\n"),
                "check s.scn", 2, "s.scn:6: ship 'T': the rotation", ""},
        // inputs that are no scenario file
        Hostile{"a_directory", "", "", "run adir.scn", 2, "adir.scn: cannot read the scenario: is a directory", ""},
        Hostile{"a_fifo", "", "", "check fifo.scn", 2, "fifo.scn: cannot read the scenario: is not a regular file", ""},
        Hostile{"endless_device", "", "", "run /dev/zero", 2, "/dev/zero: cannot read the scenario: is not a regular", ""},
        Hostile{"neither_file_nor_name", "", "", "run nosuch --quiet", 2,
                "nosuch: no such file, nor a ready-made scenario (ready-made: armed_sortie, clean_refuel, "
                "tanks_jettison)", ""},
        Hostile{"ten_megabyte_line", "l.scn", kPassive + kLongLine, "check l.scn", 2,
                "l.scn:7: expected 'KEY <letter A..Z or scan code 0x01..0xFF>', got 'KEY GGGG", ""},
        Hostile{"ten_megabyte_warning", "w.scn", kPassive + std::string(10 << 20, 'W') + "\n", "check w.scn", 0,
                "w.scn:6: line 'WWWW", ""},
        // outputs
        Hostile{"links_where_outputs_go", "p.scn", kPassive, "run p.scn --quiet --until 1 --out o", 2,
                "o/telemetry.csv is a symbolic link: refusing to write through it", "o"},
        Hostile{"name_of_dots", "...scn", kPassive, "run ...scn --until 1", 0, "out/scenario\n",
                "out/scenario"},
        Hostile{"name_of_one_dot", "..scn", kPassive, "run ./..scn --until 1", 0, "out/scenario", "out/scenario"},
        Hostile{"hidden_name", ".x.scn", kPassive, "run .x.scn --until 1", 0, "out/x\n", "out/x"},
        // run options the run refuses
        Hostile{"until_not_a_number", "p.scn", kPassive, "run p.scn --until nan --out r", 2, "--until", ""},
        Hostile{"until_past_its_bound", "p.scn", kPassive, "run p.scn --until 1e9 --out r", 2, "--until", ""}),
    [](const ::testing::TestParamInfo<Hostile> &info) { return std::string(info.param.what); });

}  // namespace
