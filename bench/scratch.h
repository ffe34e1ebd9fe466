// A scratch folder for one benchmark's files: made afresh under the temporary directory with a
// name no other process has (so that copies of a benchmark can run at once), removed afterwards.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

struct Scratch {
  std::filesystem::path dir;
  explicit Scratch(const std::string &name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tavrin-bench-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "scratch folder " + pattern);
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;
  std::string file(const std::string &name) const { return (dir / name).string(); }
};

}  // namespace bench
