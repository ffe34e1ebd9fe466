#pragma once

namespace sim {
namespace report {

// The report page; "@DATA@" marks where the run's data goes.
extern const char *const kReportPage;

}  // namespace report
}  // namespace sim
