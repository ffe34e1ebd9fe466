// The run's report: one self-contained HTML file (data, charting library, script and styles
// inline, nothing fetched) with the plots a person reads at a glance. Its size is bounded
// whatever the run's length and vessel count: telemetry arrives decimated, tracks thinned to
// a shared budget, events capped.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/report/flight_recorder.h"
#include "sim/report/summary.h"
#include "sim/report/telemetry.h"

namespace sim {
namespace report {

const size_t kReportTrackPoints = 60000;   // ground-track points drawn, shared among the vessels
const size_t kReportTrackLines = 40;       // vessels drawn as lines with a legend entry; the rest as points

struct ReportInput {
  const Summary &summary;
  const Telemetry *telemetry;                      // null: none recorded
  const std::vector<Track> &tracks;
  const std::vector<nlohmann::ordered_json> &events;
  size_t events_total;                             // events in events.jsonl
  // further sections of the page, each an HTML fragment placed after the plots
  std::vector<std::string> sections;
  // writes what stands last in the page's body (the 3-D replay), streamed into the file
  std::function<void(std::ostream &)> body_end;
};

// Returns false, with the file and the reason in `why`, when the file cannot be written whole.
bool write_html_report(const std::string &path, const ReportInput &in, std::string *why = nullptr);

// The data block the page draws from, as JSON text.
std::string report_json(const ReportInput &in);

// A one-line description of an event, as the page's table shows it.
std::string event_label(const nlohmann::ordered_json &e);
// A word or two for the event's marker on the time plots.
std::string event_short_label(const nlohmann::ordered_json &e);
// The kind an event's type belongs to, as the page groups, colours and toggles them: flight,
// stores, plan, keys, sound or meshes.
std::string event_kind(const std::string &type);

}  // namespace report
}  // namespace sim
