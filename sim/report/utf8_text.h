// Text from input files written into the CSV outputs: valid UTF-8, as the JSON outputs carry it.
#pragma once

#include <string>

namespace sim {
namespace report {

// `text` with each invalid UTF-8 sequence replaced by U+FFFD, exactly as the JSON outputs
// replace it.
std::string valid_utf8(const std::string &text);

}  // namespace report
}  // namespace sim
