// campaign.html: the runs' outcomes, every varied parameter against every chosen figure, and the
// failed runs with links to their folders; the charting library inlined, nothing from the network.
#pragma once

#include <string>

#include "sim/campaign/campaign_file.h"
#include "sim/campaign/results_db.h"
#include "sim/campaign/run_plan.h"

namespace sim {
namespace campaign {

// Runs charted at most; the outcomes count them all.
const long kMaxChartedRuns = 20000;

bool write_campaign_report(ResultsDb &db, const Campaign &c, const RunPlan &plan, const std::string &path);

}  // namespace campaign
}  // namespace sim
