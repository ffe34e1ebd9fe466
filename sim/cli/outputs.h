// What a run leaves behind once it has flown: the summary's figures and the files written at
// the end (telemetry.schema.json, summary.json, report.html; the recorder streams the rest as it goes).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/cli/frame_loop.h"
#include "sim/cli/recorder.h"
#include "sim/report/folder_lock.h"
#include "sim/report/summary.h"

namespace sim {
namespace cli {

// The files a run writes into its folder; nothing else there is touched but their partial names
// (report::partial_name) and the folder's lock.
const std::vector<std::string> kOutputs = {"telemetry.csv", "telemetry.schema.json", "tracks.csv", "events.jsonl",
                                           "summary.json",  "report.html",           "host.log",   "sound.log"};

// Creates the run's folder, takes its lock (so that no other run writes there meanwhile) and
// makes sure the run may write into it (no output's name taken by a link, a FIFO or a folder);
// clears what an earlier run left under the partial names. False, with a message on `err` and
// the exit code in `code`, when it may not.
bool prepare_output_folder(const std::string &dir, report::FolderLock &lock, std::ostream &err, int &code);

// Removes an earlier run's outputs from the folder, so that it never holds two runs; false,
// with a message on `err`, when one cannot be removed.
bool remove_earlier_outputs(const std::string &dir, std::ostream &err);

// Whether `path` names one of the files a run writes into `dir` (an output, its partial name or
// the folder's lock), whatever way it is spelled.
bool is_run_file(const std::string &path, const std::string &dir);

// Fills the summary's figures from the flight as it ended.
void complete_summary(report::Summary &sum, const FrameLoop &loop);

// Writes the end-of-run files into the run's folder, summary.json last; the summary gets the
// run's peak memory. A file that cannot be written whole stays under its partial name, and the
// summary says so (outcome "failed"). Returns the failures' messages, empty when all were written.
std::vector<std::string> write_outputs(const std::string &dir, report::Summary &sum, Recorder &recorder);

}  // namespace cli
}  // namespace sim
