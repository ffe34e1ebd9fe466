// The telemetry columns a user picks: "--columns alt_m,airspeed_mps", or "--columns @FILE" with
// the names in a file (separated by commas, blanks or line ends; '#' starts a comment).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace sim {
namespace cli {

// A column list that does not read or names a column that cannot exist; the message says which.
struct ColumnsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The names in order. Throws ColumnsError.
std::vector<std::string> parse_columns(const std::string &spec);

}  // namespace cli
}  // namespace sim
