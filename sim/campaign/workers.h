// Runs as child processes of our own program, at most N at a time: each started by fork and
// exec with an argument vector (never through a shell), in its own process group, its standard
// output and error into a log file in its folder. A run past its time limit is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace sim {
namespace campaign {

struct Job {
  long index = 0;
  std::vector<std::string> argv;   // after the program's name
  std::string log;                 // file for the run's output
};

struct Ended {
  long index = 0;
  int exit_code = 0;               // a signal N reads as 128 + N
  std::string outcome;             // empty when the run exited; crashed or timeout when it did not
  std::string message;
  double wall_seconds = 0;
};

// The exit code recorded for a run stopped at its time limit, as timeout(1) gives.
const int kExitTimedOut = 124;

class Workers {
 public:
  Workers(std::string program, int jobs, double time_limit);
  ~Workers();   // kills what still runs
  Workers(const Workers &) = delete;
  Workers &operator=(const Workers &) = delete;

  bool has_room() const { return static_cast<int>(running_.size()) < jobs_; }
  size_t running() const { return running_.size(); }
  // Starts a run; false with `why` when the system could not.
  bool start(const Job &job, std::string &why);
  // Runs that ended, waiting up to `wait_ms` for the first; kills those past the time limit.
  std::vector<Ended> reap(int wait_ms);
  // Asks every run to stop (SIGINT, so it closes its outputs), waits up to `grace_s`, then kills.
  void stop_all(double grace_s);

 private:
  using Clock = std::chrono::steady_clock;
  struct Child {
    pid_t pid;
    long index;
    Clock::time_point started;
    bool killed = false;
  };
  std::string program_;
  int jobs_;
  double time_limit_;
  std::vector<Child> running_;
};

// The path of the running program, so that runs use the very binary the campaign does.
std::string own_program();

// SIGINT and SIGTERM (Ctrl-C, or a cluster cancelling a job) while a guard is installed set a
// flag instead of ending the program; a second one ends it.
class StopGuard {
 public:
  StopGuard();
  ~StopGuard();
  StopGuard(const StopGuard &) = delete;
  StopGuard &operator=(const StopGuard &) = delete;
};
bool stop_requested();

}  // namespace campaign
}  // namespace sim
