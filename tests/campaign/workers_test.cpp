// The worker pool on plain programs: exit codes, a crash, a hang past the time limit, and
// arguments handed over as they are, never read by a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "sim/campaign/workers.h"
#include "tests/cli/cli_support.h"

namespace {

using sim::campaign::Ended;
using sim::campaign::Job;
using sim::campaign::Workers;

// Fills every free place, then reaps, until each job has ended. Jobs end in any order, so results
// are keyed by index; two jobs sharing an index would leave the map short and the loop would not
// finish.
std::map<long, Ended> run_all(Workers &w, const std::vector<Job> &jobs) {
  std::map<long, Ended> ended;
  size_t next = 0;
  while (ended.size() < jobs.size()) {
    std::string why;
    while (next < jobs.size() && w.has_room()) EXPECT_TRUE(w.start(jobs[next++], why)) << why;
    for (const Ended &e : w.reap(100)) ended[e.index] = e;
  }
  return ended;
}

TEST(Workers, ExitCrashAndHangAreToldApart) {
  clitest::TempDir dir;
  // Two places for four jobs make the later ones wait until an earlier one is reaped. The limit of
  // 1 s is far below the 30 s sleep of the last job.
  Workers w("/bin/sh", 2, 1.0);
  const std::string log = dir.path() + "/log";
  const auto ended = run_all(w, {{0, {"-c", "exit 0"}, log + "0"},
                                 {1, {"-c", "echo broken >&2; exit 3"}, log + "1"},
                                 {2, {"-c", "kill -SEGV $$"}, log + "2"},
                                 {3, {"-c", "sleep 30"}, log + "3"}});
  EXPECT_EQ(ended.at(0).exit_code, 0);
  EXPECT_EQ(ended.at(0).outcome, "");
  EXPECT_EQ(ended.at(1).exit_code, 3);
  EXPECT_EQ(clitest::read_text(log + "1"), "broken\n");
  // $$ is the shell's own process id, so the program the pool started dies of the signal itself.
  // SIGSEGV is 11, giving 139.
  EXPECT_EQ(ended.at(2).exit_code, 128 + 11);
  EXPECT_EQ(ended.at(2).outcome, "crashed");
  EXPECT_NE(ended.at(2).message.find("SIGSEGV"), std::string::npos) << ended.at(2).message;
  EXPECT_EQ(ended.at(3).exit_code, sim::campaign::kExitTimedOut);
  EXPECT_EQ(ended.at(3).outcome, "timeout");
  // Well under the 30 s sleep, so the job was cut off and not waited for.
  EXPECT_LT(ended.at(3).wall_seconds, 10);
}

TEST(Workers, ArgumentsReachTheProgramUnread) {
  clitest::TempDir dir;
  const std::string planted = dir.path() + "/planted";
  Workers w("/bin/echo", 1, 10);
  // Had a shell read these arguments, the semicolon or the $( ) would have created the planted
  // file and echo would have printed something else.
  const auto ended = run_all(w, {{0, {"x; touch " + planted, "$(touch " + planted + ")"}, dir.path() + "/log"}});
  EXPECT_EQ(ended.at(0).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_EQ(clitest::read_text(dir.path() + "/log"), "x; touch " + planted + " $(touch " + planted + ")\n");
}

}  // namespace
