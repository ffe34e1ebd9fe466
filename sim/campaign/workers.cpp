/*
 * Starts runs as child processes, watches them and turns each exit into an Ended. start() forks
 * and adds to running_, reap() polls that list and removes what has ended, and stop_all() or the
 * destructor clears out the rest. start() does not check the limit itself, so callers ask
 * has_room() first. A StopGuard routes SIGINT and SIGTERM into g_stop, which also cuts reap()'s
 * wait short.
 */
#include "sim/campaign/workers.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace sim {
namespace campaign {
namespace {

const int kExitCannotStart = 127;   // as a shell reports a program it could not run
const int kPollMs = 5;              // between looks for ended runs [ms]

// The handler does nothing but set this flag; volatile sig_atomic_t is the type a signal handler
// may write.
volatile std::sig_atomic_t g_stop = 0;
// The saved actions are shared globals, so only one StopGuard may be alive at a time.
struct sigaction g_prev_int, g_prev_term;

void on_stop(int) { g_stop = 1; }

// Signal 11 reads as "killed by signal 11 (SIGSEGV)"; a number without a known name goes without
// the brackets.
std::string signal_text(int sig) {
  const char *name = sigabbrev_np(sig);
  return "killed by signal " + std::to_string(sig) + (name ? std::string(" (SIG") + name + ")" : "");
}

// The steady clock keeps a change of the system time from ending runs early or late.
double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

std::string own_program() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("tavrin-sim") : p.string();
}

Workers::Workers(std::string program, int jobs, double time_limit)
    : program_(std::move(program)), jobs_(jobs < 1 ? 1 : jobs), time_limit_(time_limit) {}

Workers::~Workers() {
  for (Child &c : running_) {
    // A negative pid addresses the whole process group, so anything the run itself started goes
    // too. The waitpid after it keeps a zombie from staying behind.
    kill(-c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
  }
}

bool Workers::start(const Job &job, std::string &why) {
  // everything the child needs is made before fork: after it, only calls safe there
  std::vector<std::string> args = {program_};
  args.insert(args.end(), job.argv.begin(), job.argv.end());
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // O_CLOEXEC keeps this descriptor out of the exec'd program. The dup2 copies on standard output
  // and error do not carry the flag and stay open.
  const int log = open(job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    why = job.log + ": " + strerror(errno);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    why = std::string("cannot start a run: ") + strerror(errno);
    close(log);
    return false;
  }
  if (pid == 0) {
    setpgid(0, 0);   // Ctrl-C reaches the coordinator, which tells each run itself
    // An ignored signal stays ignored across exec. Without the reset, a campaign started with
    // SIGINT ignored would fly runs that miss the SIGINT of stop_all().
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    const int null_in = open("/dev/null", O_RDONLY);
    if (null_in >= 0) dup2(null_in, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execv(program_.c_str(), argv.data());
    const char msg[] = "tavrin-sim campaign: cannot start the program\n";
    (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
    _exit(kExitCannotStart);
  }
  setpgid(pid, pid);   // also from here, so that a kill right after finds the group
  close(log);
  running_.push_back({pid, job.index, Clock::now()});
  return true;
}

std::vector<Ended> Workers::reap(int wait_ms) {
  std::vector<Ended> ended;
  const auto until = Clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    // The index moves on only past a run that is still going; erasing an ended one brings the next
    // into its place.
    for (size_t i = 0; i < running_.size();) {
      Child &c = running_[i];
      int status = 0;
      const pid_t r = waitpid(c.pid, &status, WNOHANG);
      // The kill is only noted here. A later pass collects the process, and the killed flag then
      // makes it a timeout and not a crash.
      if (r == 0 && !c.killed && seconds_since(c.started) > time_limit_) {
        kill(-c.pid, SIGKILL);
        c.killed = true;
      }
      if (r == 0) {
        ++i;
        continue;
      }
      Ended e;
      e.index = c.index;
      e.wall_seconds = seconds_since(c.started);
      if (r < 0) {
        e.exit_code = kExitCannotStart;
        e.outcome = "failed";
        e.message = std::string("lost the run: ") + strerror(errno);
      } else if (c.killed) {
        e.exit_code = kExitTimedOut;
        e.outcome = "timeout";
        e.message = "still flying after the time limit of " + std::to_string(static_cast<long>(time_limit_)) + " s; stopped";
      } else if (WIFSIGNALED(status)) {
        e.exit_code = 128 + WTERMSIG(status);
        e.outcome = "crashed";
        e.message = signal_text(WTERMSIG(status));
      } else {
        // The outcome stays empty for a normal exit, even a nonzero one; record_of() settles it
        // from the summary and the code.
        e.exit_code = WEXITSTATUS(status);
      }
      ended.push_back(std::move(e));
      running_.erase(running_.begin() + static_cast<long>(i));
    }
    // The list is polled at least once, so a wait of 0 still collects what has ended.
    if (!ended.empty() || running_.empty() || Clock::now() >= until || g_stop) return ended;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

void Workers::stop_all(double grace_s) {
  // The request goes to the run's process alone, unlike the SIGKILL below, which takes its whole
  // group. Runs ended here yield no Ended.
  for (const Child &c : running_) kill(c.pid, SIGINT);
  const auto t0 = Clock::now();
  while (!running_.empty() && seconds_since(t0) < grace_s) {
    for (size_t i = 0; i < running_.size();) {
      if (waitpid(running_[i].pid, nullptr, WNOHANG) == running_[i].pid) running_.erase(running_.begin() + static_cast<long>(i));
      else ++i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  for (const Child &c : running_) {
    kill(-c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
  }
  running_.clear();
}

StopGuard::StopGuard() {
  g_stop = 0;
  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  // The first signal restores the default action as it is handled, so a second of the same kind
  // ends the program.
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &sa, &g_prev_int);
  sigaction(SIGTERM, &sa, &g_prev_term);
  // a campaign started with SIGINT ignored (in the background of a script) keeps ignoring it
  if (g_prev_int.sa_handler == SIG_IGN) sigaction(SIGINT, &g_prev_int, nullptr);
}

StopGuard::~StopGuard() {
  sigaction(SIGINT, &g_prev_int, nullptr);
  sigaction(SIGTERM, &g_prev_term, nullptr);
}

bool stop_requested() { return g_stop != 0; }

}  // namespace campaign
}  // namespace sim
