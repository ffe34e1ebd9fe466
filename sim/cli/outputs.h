// What a run leaves behind once it has flown: the summary's figures and the files written at
// the end (telemetry.schema.json, summary.json, report.html; the recorder streams the rest as it goes).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/cli/frame_loop.h"
#include "sim/cli/recorder.h"
#include "sim/report/summary.h"

namespace sim {
namespace cli {

// The files a run writes into its folder; nothing else there is touched.
const std::vector<std::string> kOutputs = {"telemetry.csv", "telemetry.schema.json", "tracks.csv", "events.jsonl",
                                           "summary.json",  "report.html",           "host.log",   "sound.log"};

// Creates the run's folder and makes sure the run may write into it (no output's name taken by
// a link, a FIFO or a folder); false, with a message on `err`, when it may not.
bool prepare_output_folder(const std::string &dir, std::ostream &err);

// Fills the summary's figures from the flight as it ended.
void complete_summary(report::Summary &sum, const FrameLoop &loop);

// Writes the end-of-run files into the run's folder; the summary gets the run's peak memory.
void write_outputs(const std::string &dir, report::Summary &sum, Recorder &recorder);

}  // namespace cli
}  // namespace sim
