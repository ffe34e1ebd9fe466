// A scenario's warnings as the user reads them: a file with a million unknown lines gives a
// hundred warnings of that kind and one line with the count of the rest, not a million lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {
namespace cli {

// Warnings of one kind shown before the rest are counted.
const size_t kMaxWarningsOfAKind = 100;

// Prints each warning as "warning: ..." with its quoted input cut short and control characters
// escaped (clip_quotes), at most kMaxWarningsOfAKind of each kind (the same text but for its
// quoted parts and numbers).
void print_warnings(const std::vector<std::string> &warnings, std::ostream &err);

}  // namespace cli
}  // namespace sim
