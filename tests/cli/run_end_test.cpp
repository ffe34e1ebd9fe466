// Every run ends, and where it should: at --until even when one frame would carry it far past,
// with every frame sampled when the interval is finer than a frame, and on Ctrl-C with what was
// flown written down.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::read_csv;
using clitest::read_text;
using clitest::run_program;
using clitest::TempDir;

const std::string kPassive = "BEGIN_SHIPS\nM:Ombrel\\Stryvel-Hellfire1\n  STATUS Landed Earth\nEND\nEND_SHIPS\n";

nlohmann::json summary(const std::string &dir) { return nlohmann::json::parse(read_text(dir + "/summary.json")); }

TEST(RunEnd, OneLongFrameStopsAtUntilAndTheEndFiresThere) {
  TempDir dir;
  // at 60 Hz and time acceleration 100000 one frame is 1667 s long
  const std::string file = dir.write(
      "warp.scn", kPassive + "BEGIN_FLIGHTPLAN\n  AT 0 TIMEACC 100000\n  AT 30 END\nEND_FLIGHTPLAN\n");
  const auto r = run_program("run '" + file + "' --quiet --until 20 --out '" + dir.path() + "/o'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto s = summary(dir.path() + "/o");
  EXPECT_DOUBLE_EQ(s["sim_seconds"].get<double>(), 20.0);
  const auto csv = read_csv(dir.path() + "/o/telemetry.csv");
  EXPECT_DOUBLE_EQ(csv.col.at("t_s").back(), 20.0);
  const auto events = clitest::read_json_lines(dir.path() + "/o/events.jsonl");
  for (const auto &e : events)
    if (e["type"] == "plan") {
      EXPECT_LE(e["t_s"].get<double>(), 20.0) << e.dump();
    }
}

TEST(RunEnd, AnIntervalFinerThanAFrameSamplesEveryFrame) {
  TempDir dir;
  const std::string file = dir.write("fine.scn", kPassive);
  for (const char *interval : {"1e-20", "1e-12"}) {
    const std::string out = dir.path() + "/" + interval;
    const auto r = run_program("run '" + file + "' --quiet --until 1 --frame-rate 25 --interval " +
                               std::string(interval) + " --out '" + out + "'");
    ASSERT_EQ(r.exit_code, 0) << interval << "\n" << r.output;
    EXPECT_EQ(read_csv(out + "/telemetry.csv").rows(), 26u) << interval;
  }
}

// Starts the program with SIGINT at its default action, as a terminal does.
pid_t start_program(const std::string &args_file, const std::string &out, const std::string &log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  signal(SIGINT, SIG_DFL);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  execl(TAVRIN_SIM_PROGRAM, TAVRIN_SIM_PROGRAM, "run", args_file.c_str(), "--until", "1000000", "--out",
        out.c_str(), static_cast<char *>(nullptr));
  _exit(127);
}

TEST(RunEnd, CtrlCWritesWhatWasFlownAndExits130) {
  TempDir dir;
  const std::string file = dir.write("long.scn", kPassive);
  const std::string out = dir.path() + "/o", log = dir.path() + "/log.txt";
  const pid_t pid = start_program(file, out, log);
  ASSERT_GT(pid, 0);
  // wait until it flies: its first telemetry rows are on disk
  const std::string partial = out + "/telemetry.partial.csv";
  for (int i = 0; i < 500 && !(fs::exists(partial) && fs::file_size(partial) > 4096); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << read_text(log);
  EXPECT_EQ(WEXITSTATUS(status), 130) << read_text(log);
  EXPECT_NE(read_text(log).find("interrupted by SIGINT at"), std::string::npos) << read_text(log);
  const auto s = summary(out);
  EXPECT_EQ(s["outcome"], "interrupted");
  const double flown = s["sim_seconds"].get<double>();
  EXPECT_GT(flown, 0.0);
  EXPECT_LT(flown, 1e6);
  EXPECT_NEAR(read_csv(out + "/telemetry.csv").col.at("t_s").back(), flown, 1e-6) << "the telemetry is complete";
  EXPECT_NE(read_text(out + "/report.html").find("interrupted"), std::string::npos);
}

}  // namespace
