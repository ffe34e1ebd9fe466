#pragma once

namespace sim {
namespace report {

// The report page. Markers, each once and in this order, say where the page is filled in:
// "@LIBRARY_STYLES@" (the charting library's styles), "@SECTIONS@" (further sections after the
// plots), "@DATA@" (the run's data as JSON), "@LIBRARY_SCRIPT@" (the charting library).
extern const char *const kReportPage;

}  // namespace report
}  // namespace sim
