/*
 * Declares the campaign subcommand and ties each option to a field of the caller's
 * CampaignOptions. CLI11 keeps references to those fields and fills them when the command line is
 * parsed, so the object must outlive the parse. An option that is not given leaves its field as it
 * was.
 */
#include "sim/cli/campaign_options.h"

namespace sim {
namespace cli {
namespace {

const int kMaxJobs = 4096;

}  // namespace

CLI::App *add_campaign_command(CLI::App &app, campaign::CampaignOptions &o) {
  CLI::App *c = app.add_subcommand(
      "campaign", "Fly a campaign: many runs of one scenario with varied initial state (a TOML file; see docs/campaigns.md)");
  c->add_option("FILE", o.file, "campaign file (TOML)")->required();
  c->add_option("--out", o.out_dir, "campaign folder: database, report and run folders (default: out/<campaign name>)");
  // The range check makes 0 or 5000 a parse error, before any run starts.
  c->add_option("--jobs", o.jobs, "runs flown at once (default: one per core)")->check(CLI::Range(1, kMaxJobs));
  c->add_flag("--table", o.table, "print the recorded runs and fly nothing");
  c->add_option("--csv", o.csv, "write the recorded runs and their figures as CSV to this file and fly nothing");
  c->add_flag("--collect", o.collect, "build the database and report from the run folders (after a job array)");
  c->add_flag("--slurm", o.slurm, "submit the runs as one Slurm job array instead of flying them here");
  c->add_option("--partition", o.partition, "Slurm partition (default: the cluster's)");
  c->add_flag("--no-wait", o.no_wait, "with --slurm: return once submitted; --collect later");
  // The range goes beyond the default of 1000 for clusters that allow larger arrays.
  c->add_option("--tasks", o.tasks, "with --slurm: tasks in the job array (default: one per run, at most 1000)")
      ->check(CLI::Range(1, 1000000));
  // the job array's tasks call back with their index; not for users
  c->add_option("--task", o.task, "")->check(CLI::Range(0, 1000000))->group("");
  // The app owns the subcommand; the caller can use the pointer to see whether it was chosen.
  return c;
}

}  // namespace cli
}  // namespace sim
