// `tavrin-sim campaign FILE`: flies a campaign's runs on this machine's cores or through a
// Slurm job array, keeps the results in the campaign folder's database and writes its report.
#pragma once

#include <ostream>
#include <string>

namespace sim {
namespace campaign {

struct CampaignOptions {
  std::string file;
  std::string out_dir;          // default: out/<campaign name>
  std::string scenario_dir;     // of the ready-made scenarios
  int jobs = 0;                 // 0: one per core
  bool progress = false;        // a bar (on a terminal) rather than a line every few seconds
  bool table = false;           // print the results and fly nothing
  std::string csv;              // write the results as CSV there and fly nothing
  bool collect = false;         // build the database and report from the run folders
  bool slurm = false;           // submit a job array instead of flying here
  std::string partition;
  bool no_wait = false;
  int tasks = 0;                // of the job array; 0: as many as suit the runs
  int task = -1;                // >= 0: this process is task `task` of `tasks`
};

int campaign_command(const CampaignOptions &o, std::ostream &out, std::ostream &err);

// Names of the campaign folder's files.
extern const char *const kDatabaseFile;
extern const char *const kReportFile;
extern const char *const kRunsFolder;
extern const char *const kRunRecordFile;

}  // namespace campaign
}  // namespace sim
