// Hostile input to the program: every case ends with its exit code and a message naming the
// file (and the line, where there is one), and nothing outside the run's output folder is created
// or changed: links planted where outputs go keep their targets as they were. Hostile conditions
// for its outputs (a backup hard-linked to them, a second run, a full disk, a signal, text that
// would drive the terminal) give a clear error or a whole result, never lost or mixed data.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sim/report/output_file.h"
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
  if (rel == out_dir + "/.tavrin-sim.lock") return true;
  for (const char *name : kOutputs)
    if (rel == out_dir + "/" + name || rel == sim::report::partial_name(out_dir + "/" + name)) return true;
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

// ---- hostile conditions for the outputs ----

const char *const kLog = "log.txt";

// A run into a folder, as a shell in the working folder starts it ("$SIM" is the program).
pid_t start_shell(const std::string &work, const std::string &command) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
  if (chdir(work.c_str()) != 0) _exit(127);
  setenv("SIM", TAVRIN_SIM_PROGRAM, 1);
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
  _exit(127);
}

int exit_code_of(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits up to 20 s for `ready`.
bool wait_until(const std::function<bool()> &ready) {
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The run is flying: its telemetry has reached the disk under the partial name.
bool flying(const std::string &out) {
  const std::string partial = out + "/telemetry.partial.csv";
  std::error_code ec;
  return fs::exists(partial, ec) && fs::file_size(partial, ec) > 4096;
}

void write_file(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

nlohmann::json summary_of(const std::string &out) { return nlohmann::json::parse(read_text(out + "/summary.json")); }

// The working folder of a case, and what its checks carry from before the run to after.
struct Work {
  explicit Work(const std::string &d) : dir(d) {}
  std::string dir;
  std::map<std::string, std::string> kept;   // file -> text it must still have
  pid_t holder = -1;                         // a run in the background
  std::string log() const { return read_text(dir + "/" + kLog); }
};

// An earlier, whole run in o/ (as a backup or a stale folder would hold it).
void earlier_run(Work &w) {
  const auto r = run_program("run p.scn --quiet --until 1 --out o", w.dir);
  ASSERT_EQ(r.exit_code, 0) << r.output;
}

struct Hazard {
  const char *what;
  std::string args;        // after the program, in the working folder
  int exit_code;
  std::string message;     // expected in what it printed
  std::function<void(Work &)> before, after;
  int signal = 0;          // sent once the run flies
  std::string limit = "";  // shell commands before the run (a file size limit)
  std::string redirect = std::string(">") + kLog + " 2>&1";
};

void PrintTo(const Hazard &h, std::ostream *os) { *os << h.what; }

class OutputHazard : public ::testing::TestWithParam<Hazard> {};

TEST_P(OutputHazard, GivesAClearErrorOrAWholeResult) {
  const Hazard &h = GetParam();
  TempDir root;
  Work w(root.path());
  root.write("p.scn", kPassive);
  if (h.before) h.before(w);
  if (HasFatalFailure()) return;
  const pid_t pid = start_shell(w.dir, h.limit + "exec \"$SIM\" " + h.args + " </dev/null " + h.redirect);
  ASSERT_GT(pid, 0);
  if (h.signal) {
    EXPECT_TRUE(wait_until([&] { return flying(w.dir + "/o"); })) << w.log();
    kill(pid, h.signal);
  }
  EXPECT_EQ(exit_code_of(pid), h.exit_code) << w.log();
  EXPECT_NE(w.log().find(h.message), std::string::npos) << "expected \"" << h.message << "\" in\n" << w.log();
  for (const auto &[file, text] : w.kept) EXPECT_EQ(read_text(w.dir + "/" + file), text) << file << " was changed";
  if (h.after) h.after(w);
  if (w.holder > 0) {
    kill(w.holder, SIGKILL);
    exit_code_of(w.holder);
  }
}

// A run stopped by `sig` mid-flight, into a folder holding an older run: every output whole and
// of this run, the outcome naming the signal, the exit code the shell's for it.
Hazard stopped_by(const char *what, int sig, const std::string &name) {
  return Hazard{what, "run p.scn --quiet --until 1000000 --out o", 128 + sig, "interrupted by " + name + " at",
                earlier_run,
                [name](Work &w) {
                  const auto s = summary_of(w.dir + "/o");
                  EXPECT_EQ(s["outcome"], "interrupted");
                  EXPECT_EQ(s["message"], "stopped by " + name);
                  const double flown = s["sim_seconds"].get<double>();
                  EXPECT_GT(flown, 1.0) << "the summary is this run's";
                  EXPECT_NEAR(clitest::read_csv(w.dir + "/o/telemetry.csv").col.at("t_s").back(), flown, 1e-6);
                  EXPECT_FALSE(read_text(w.dir + "/o/host.log").empty()) << "the logs are written";
                  for (const char *output : kOutputs) {
                    EXPECT_TRUE(fs::exists(w.dir + "/o/" + output)) << output;
                    EXPECT_FALSE(fs::exists(sim::report::partial_name(w.dir + "/o/" + output))) << output;
                  }
                },
                sig};
}

bool has_control_codes(const std::string &text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) return true;
  return false;
}

const std::string kEscapes =
    "BEGIN_SHIPS\nE\x1b[2J:TavrinClean\n  STATUS Landed Earth\n  \x1b[31mRED\x07 1\nEND\nEND_SHIPS\n";

std::string unknown_lines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "  FROB " + std::to_string(i) + "\n";
  return "BEGIN_SHIPS\nM:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed Earth\n" + lines + "END\nEND_SHIPS\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputHazard,
    ::testing::Values(
        Hazard{"hard_linked_backup", "run p.scn --quiet --until 2 --out o", 0, "",
               [](Work &w) {
                 earlier_run(w);
                 fs::create_directory(w.dir + "/backup");
                 std::vector<std::string> files(std::begin(kOutputs), std::end(kOutputs));
                 files.push_back(".tavrin-sim.lock");
                 for (const std::string &file : files) {
                   const std::string from = w.dir + "/o/" + file, to = w.dir + "/backup/" + file;
                   ASSERT_EQ(link(from.c_str(), to.c_str()), 0) << file;   // as cp -al makes it
                   w.kept["backup/" + file] = read_text(to);
                 }
               },
               [](Work &w) { EXPECT_NEAR(summary_of(w.dir + "/o")["sim_seconds"].get<double>(), 2.0, 1e-9); }},
        Hazard{"two_runs_into_one_folder", "run p.scn --quiet --until 1 --out o", 2,
               "the output folder o is in use by another run (process ",
               [](Work &w) {
                 w.holder = start_shell(w.dir, "exec \"$SIM\" run p.scn --quiet --until 1000000 --out o >holder.txt 2>&1");
                 ASSERT_TRUE(wait_until([&] { return flying(w.dir + "/o"); })) << read_text(w.dir + "/holder.txt");
               },
               [](Work &w) {
                 EXPECT_NE(w.log().find("(process " + std::to_string(w.holder) + ")"), std::string::npos) << w.log();
                 kill(w.holder, SIGTERM);
                 EXPECT_EQ(exit_code_of(w.holder), 128 + SIGTERM) << read_text(w.dir + "/holder.txt");
                 w.holder = -1;
                 const auto csv = clitest::read_csv(w.dir + "/o/telemetry.csv");
                 const std::string text = read_text(w.dir + "/o/telemetry.csv");
                 EXPECT_EQ(std::count(text.begin(), text.end(), ','),
                           static_cast<long>((csv.rows() + 1) * (csv.header.size() - 1)))
                     << "every row of one run, under its header";
                 EXPECT_EQ(summary_of(w.dir + "/o")["outcome"], "interrupted");
               }},
        Hazard{"full_disk", "run p.scn --quiet --until 1000000 --out o", 1, "o/telemetry.csv: File too large",
               earlier_run,
               [](Work &w) {
                 EXPECT_FALSE(fs::exists(w.dir + "/o/telemetry.csv")) << "no cut file under the final name";
                 EXPECT_TRUE(fs::exists(w.dir + "/o/telemetry.partial.csv"));
                 const auto s = summary_of(w.dir + "/o");
                 EXPECT_EQ(s["outcome"], "failed");
                 EXPECT_NE(s["message"].get<std::string>().find("telemetry.csv: File too large"), std::string::npos);
               },
               0, "ulimit -f 200; "},
        stopped_by("sigterm", SIGTERM, "SIGTERM"), stopped_by("sighup", SIGHUP, "SIGHUP"),
        stopped_by("sigquit", SIGQUIT, "SIGQUIT"), stopped_by("sigint", SIGINT, "SIGINT"),
        Hazard{"escape_codes_in_the_scenario", "run e.scn --until 1 --out o", 0, "line '\\x1b[31mRED\\x07'",
               [](Work &w) { write_file(w.dir + "/e.scn", kEscapes); },
               [](Work &w) {
                 EXPECT_FALSE(has_control_codes(w.log())) << w.log();
                 EXPECT_NE(w.log().find("E\\x1b[2J"), std::string::npos) << "the name, escaped\n" << w.log();
                 for (const char *log : {"host.log", "sound.log"})
                   EXPECT_FALSE(has_control_codes(read_text(w.dir + "/o/" + log))) << log;
               }},
        Hazard{"escape_codes_in_set", "run p.scn --set \"$(printf 'M\\033[31m.fuel=1')\" --out o", 2,
               "--set M\\x1b[31m.fuel=1: the scenario has no ship 'M\\x1b[31m'", nullptr,
               [](Work &w) { EXPECT_FALSE(has_control_codes(w.log())) << w.log(); }},
        Hazard{"long_set", "run p.scn --set \"$(head -c 100000 /dev/zero | tr '\\0' A).fuel=1\" --out o", 2,
               "--set " + std::string(80, 'A') + "...: the scenario has no ship '" + std::string(80, 'A') + "...'",
               nullptr, [](Work &w) { EXPECT_LT(w.log().size(), 600u) << "the value quoted cut short"; }},
        Hazard{"a_warning_of_one_kind_many_times", "check w.scn", 0, "150 more warning(s) of this kind not shown",
               [](Work &w) { write_file(w.dir + "/w.scn", unknown_lines(250)); },
               [](Work &w) {
                 const std::string log = w.log();
                 size_t lines = 0;
                 for (size_t at = log.find("warning:"); at != std::string::npos; at = log.find("warning:", at + 1)) ++lines;
                 EXPECT_EQ(lines, 101u) << log;
               }},
        Hazard{"standard_output_full", "run p.scn --until 1 --out o", 1,
               "cannot write to standard output: No space left on device", nullptr,
               [](Work &w) { EXPECT_EQ(summary_of(w.dir + "/o")["outcome"], "stopped"); }, 0, "",
               std::string("2>") + kLog + " >/dev/full"},
        Hazard{"invalid_utf8_ship_name", "run u.scn --quiet --until 1 --out o", 0, "",
               [](Work &w) {
                 write_file(w.dir + "/u.scn",
                                         "BEGIN_SHIPS\nBad\xff\xfeName:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed "
                                         "Earth\nEND\nEND_SHIPS\n");
               },
               [](Work &w) {
                 const auto tracks = clitest::read_csv(w.dir + "/o/tracks.csv");
                 ASSERT_GT(tracks.rows(), 0u);
                 EXPECT_EQ(tracks.cells[0][1], summary_of(w.dir + "/o")["vessels"][0]["name"].get<std::string>())
                     << "the name as the JSON carries it";
                 EXPECT_EQ(tracks.cells[0][1].find('\xff'), std::string::npos);
               }},
        Hazard{"record_onto_the_summary", "fly p.scn --out o --record o/./summary.json", 2,
               "--record o/./summary.json is one of the run's own files", earlier_run,
               [](Work &w) { EXPECT_EQ(summary_of(w.dir + "/o")["outcome"], "stopped"); }},
        Hazard{"after_inside_one_long_frame", "run t.scn --quiet --out o", 0, "",
               [](Work &w) {
                 write_file(w.dir + "/t.scn", kPassive + "BEGIN_FLIGHTPLAN\n  AT 0 TIMEACC 100000\n"
                                                 "  WHEN TIME >= 7 TIMEACC 100000\n  AT 10 TIMEACC 100000\n"
                                                 "  AFTER 5 END\nEND_FLIGHTPLAN\n");
               },
               [](Work &w) {
                 const auto s = summary_of(w.dir + "/o");
                 EXPECT_EQ(s["outcome"], "completed");
                 EXPECT_NEAR(s["sim_seconds"].get<double>(), 15.0, 1e-9) << "the plan's times kept at any acceleration";
                 std::vector<double> fired;
                 for (const auto &e : clitest::read_json_lines(w.dir + "/o/events.jsonl"))
                   if (e["type"] == "plan") fired.push_back(e["t_s"].get<double>());
                 EXPECT_EQ(fired, (std::vector<double>{0, 7, 10, 15}));
               }}),
    [](const ::testing::TestParamInfo<Hazard> &info) { return std::string(info.param.what); });

}  // namespace
