// The charting library the report page draws with (uPlot, MIT licence), inlined into every
// page. The build generates its definition from the pinned npm package (sim/report/web/).
#pragma once

namespace sim {
namespace report {

extern const char *const kChartLibraryName;     // name, version and licence notice
extern const char *const kChartLibraryScript;
extern const char *const kChartLibraryStyles;

}  // namespace report
}  // namespace sim
