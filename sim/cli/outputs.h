// What a run leaves behind once it has flown: the summary's figures and the files written at
// the end (tracks.csv, summary.json, report.html; the recorder writes the rest as it goes).
#pragma once

#include <string>

#include "sim/cli/frame_loop.h"
#include "sim/cli/recorder.h"
#include "sim/report/summary.h"

namespace sim {
namespace cli {

// Fills the summary's figures from the flight as it ended.
void complete_summary(report::Summary &sum, const FrameLoop &loop);

// Writes the end-of-run files into the run's folder.
void write_outputs(const std::string &dir, const report::Summary &sum, const Recorder &recorder);

}  // namespace cli
}  // namespace sim
