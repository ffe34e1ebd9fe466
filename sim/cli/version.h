// What `tavrin-sim --version` prints: the project's version, the build type and the compiler.
#pragma once

#include <string>

namespace sim {
namespace cli {

std::string version_text();

}  // namespace cli
}  // namespace sim
