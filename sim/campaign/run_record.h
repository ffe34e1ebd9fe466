// A finished run's record, written into its folder (run.json) by whoever flew it, so that the
// database can be rebuilt from the folders alone (runs flown by a cluster's job array).
#pragma once

#include <string>

#include "sim/campaign/results_db.h"
#include "sim/campaign/workers.h"

namespace sim {
namespace campaign {

// The record of a run that ended: its outcome from the exit, the summary and the log.
RunRecord record_of(const Ended &e, const std::vector<Setting> &parameters, const std::string &campaign_dir,
                    const std::string &folder);
// Writes run.json whole (a temporary name, then renamed). False when it cannot.
bool write_run_record(const RunRecord &r, const std::string &path);
// Reads run.json; false when absent or unreadable. Figures are read again from the folder.
bool read_run_record(const std::string &campaign_dir, const std::string &folder, RunRecord &r);

}  // namespace campaign
}  // namespace sim
