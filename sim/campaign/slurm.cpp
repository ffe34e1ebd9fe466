/*
 * Submits a campaign to Slurm as one job array. submit_job_array() writes a small script, then has
 * run_program() call sbatch with that script and this program's own campaign command line behind
 * it. Each task then runs that command with its array index added as --task. The job id sbatch
 * prints is caught in a file and read back for the messages.
 */
#include "sim/campaign/slurm.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sim/campaign/workers.h"
#include "sim/cli/run.h"

namespace sim {
namespace campaign {
namespace {

namespace fs = std::filesystem;

// The task script takes the whole command as its arguments and adds the task's index: nothing
// in a path or a name is ever read by a shell.
const char *const kTaskScript =
    "#!/bin/sh\n"
    "# One task of a tavrin-sim campaign's job array: flies its share of the runs by array index.\n"
    "exec \"$@\" --task \"$SLURM_ARRAY_TASK_ID\"\n";

// Runs a program with an argument vector, its output into `out_path`; returns its exit code.
int run_program(const std::vector<std::string> &args, const std::string &out_path, std::string &why) {
  // execvp wants writable char pointers, so they point into a copy that stays alive until the
  // call.
  std::vector<std::string> copy = args;
  std::vector<char *> argv;
  for (std::string &a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    why = strerror(errno);
    return -1;
  }
  if (pid == 0) {
    std::FILE *f = std::fopen(out_path.c_str(), "w");
    // Only standard output goes to the file; sbatch's error text still reaches the caller's
    // terminal.
    if (f) dup2(fileno(f), STDOUT_FILENO);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the parent's exit handlers and buffered output,
    // which the child holds copies of.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, for hours long under --wait, so it is taken up again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) why = "cannot run " + args[0] + " (is Slurm installed?)";
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Trailing line ends are dropped so that the job id fits inside a message.
std::string read_all(const std::string &path) {
  std::ifstream in(path);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

int submit_job_array(const SlurmOptions &s, const std::string &campaign_file, const std::string &dir, long runs,
                     std::ostream &out, std::ostream &err) {
  const fs::path slurm_dir = fs::path(dir) / "slurm";
  std::error_code ec;
  fs::create_directories(slurm_dir, ec);
  const std::string script = (slurm_dir / "task.sh").string();
  {
    std::ofstream f(script, std::ios::trunc);
    f << kTaskScript;
    if (!f.flush()) {
      err << "tavrin-sim: " << script << ": cannot write the task script\n";
      return cli::kExitFlightFailure;
    }
  }
  chmod(script.c_str(), 0755);
  // Never more tasks than runs, and at least one. With no number given, 250 runs make 250 tasks
  // and 5000 make 1000; 8 tasks asked for 3 runs become 3. A number given by the user is not held
  // to kMaxArrayTasks.
  const long tasks = std::max(1L, std::min<long>(s.tasks > 0 ? s.tasks : kMaxArrayTasks, runs));
  // --parsable cuts sbatch's output down to the job id, and %a in the log name becomes the task's
  // array index.
  std::vector<std::string> args = {"sbatch", "--parsable", "--job-name=tavrin-campaign",
                                   "--array=0-" + std::to_string(tasks - 1),
                                   "--output=" + (slurm_dir / "task-%a.log").string(),
                                   "--chdir=" + dir};
  if (s.cpus_per_task > 0) args.push_back("--cpus-per-task=" + std::to_string(s.cpus_per_task));
  if (!s.partition.empty()) args.push_back("--partition=" + s.partition);
  if (s.wait) args.push_back("--wait");
  // sbatch takes its own options only before the script; what follows becomes the script's
  // arguments. Its options must therefore all be in place by now.
  args.insert(args.end(), {script, own_program(), "campaign", fs::absolute(campaign_file).string(), "--out", dir,
                           "--tasks", std::to_string(tasks)});
  if (s.cpus_per_task > 0) args.insert(args.end(), {"--jobs", std::to_string(s.cpus_per_task)});
  out << "tavrin-sim campaign: submitting " << runs << " runs as a job array of " << tasks << " task(s)"
      << (s.wait ? ", waiting for it to end" : "") << "\n" << std::flush;
  const std::string job_file = (slurm_dir / "job-id.txt").string();
  std::string why;
  const int code = run_program(args, job_file, why);
  const std::string job = read_all(job_file);
  // Under --wait sbatch exits with the job's code, so a nonzero value may also come from a task
  // that failed after a good submission. Hence the pointer to the logs.
  if (code != 0) {
    err << "tavrin-sim: sbatch failed (exit " << code << ")" << (why.empty() ? "" : ": " + why)
        << (job.empty() ? "" : ": " + job) << "; the tasks' logs are in " << slurm_dir.string() << "\n";
    return cli::kExitFlightFailure;
  }
  out << "tavrin-sim campaign: job " << job << (s.wait ? " ended" : " submitted") << "\n";
  if (!s.wait) out << "  when it has ended: tavrin-sim campaign " << campaign_file << " --out " << dir << " --collect\n";
  return cli::kExitOk;
}

}  // namespace campaign
}  // namespace sim
