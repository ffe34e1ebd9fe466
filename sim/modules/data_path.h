// Names from files and modules use backslashes as separators and are relative to one of the
// host's data folders. Mapping them must never leave that folder.
#pragma once

#include <stdexcept>
#include <string>

namespace sim {

struct BadPath : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Maps `name` (e.g. "Ombrel\Stryvel-Hellfire1") to root/Ombrel/Stryvel-Hellfire1<ext>.
// Throws BadPath for an empty name, an absolute path, a drive letter or a ".." component.
std::string map_data_path(const std::string &root, const std::string &name, const std::string &ext);

}  // namespace sim
