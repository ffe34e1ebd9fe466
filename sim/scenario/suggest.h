// "Did you mean ...": the known word nearest to a mistyped one.
#pragma once

#include <string>
#include <vector>

namespace sim {
namespace scenario {

// " (did you mean 'X'?)" for the known word closest to `word` (letter case ignored, at most a
// third of its letters wrong, two at most), or "" when none is that close.
std::string did_you_mean(const std::string &word, const std::vector<std::string> &known);

}  // namespace scenario
}  // namespace sim
