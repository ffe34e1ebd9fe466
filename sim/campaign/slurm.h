// A campaign on a cluster: one Slurm job array whose tasks each fly their share of the runs by
// index into the same campaign folder (on storage every node sees). Slurm does the scheduling.
#pragma once

#include <ostream>
#include <string>

namespace sim {
namespace campaign {

struct SlurmOptions {
  std::string partition;   // empty: the cluster's default
  bool wait = true;        // until every task has ended
  int tasks = 0;           // of the array; 0: one per run up to kMaxArrayTasks
  int cpus_per_task = 0;   // 0: one, each task flying its runs one after another
};

// Slurm's default MaxArraySize allows indices 0..1000.
const int kMaxArrayTasks = 1000;

// Writes the task script into DIR/slurm and runs sbatch. Returns the exit code.
int submit_job_array(const SlurmOptions &s, const std::string &campaign_file, const std::string &dir, long runs,
                     std::ostream &out, std::ostream &err);

}  // namespace campaign
}  // namespace sim
