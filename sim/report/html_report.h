// The run's report: one self-contained HTML file (data, script and styles inline, nothing
// fetched) with the plots a person reads at a glance.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/report/summary.h"
#include "sim/report/telemetry.h"

namespace sim {
namespace report {

// Ground track points of one vessel: [t, lng_deg, lat_deg, alt].
struct Track {
  std::string name;
  std::vector<std::array<double, 4>> points;
};

const size_t kMaxReportRows = 1500;   // telemetry rows drawn; the CSV keeps every row

// Returns false when the file cannot be written.
bool write_html_report(const std::string &path, const Summary &summary, const Telemetry &telemetry,
                       const std::vector<Track> &tracks, const std::vector<nlohmann::json> &events);

// The data block the page draws from, as JSON (exposed for tests).
nlohmann::json report_data(const Summary &summary, const Telemetry &telemetry, const std::vector<Track> &tracks,
                           const std::vector<nlohmann::json> &events);

}  // namespace report
}  // namespace sim
