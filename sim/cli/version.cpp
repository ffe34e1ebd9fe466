/*
 * Joins three macros into the program's version text.
 */
#include "sim/cli/version.h"

namespace sim {
namespace cli {

std::string version_text() {
  // The std::string comes first because + cannot join two literals.
  return std::string("tavrin-sim ") + TAVRIN_VERSION + " (" + TAVRIN_BUILD_TYPE + " build, " + TAVRIN_COMPILER + ")";
}

}  // namespace cli
}  // namespace sim
