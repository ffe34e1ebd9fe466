// Reading a whole input file (a scenario, a class file) that must be a regular file of bounded
// size: a folder, a FIFO or a device named as input is refused by its type, never read, so
// reading can neither block nor run out of memory.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sim {

const std::uintmax_t kMaxInputBytes = std::uintmax_t(64) << 20;   // 64 MB

// The reason alone ("is a directory", "is not a regular file", "is larger than 64 MB", or the
// system's word for a file that cannot be opened); callers add the file's name.
struct InputFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_input_file(const std::string &path, std::uintmax_t max_bytes = kMaxInputBytes);

}  // namespace sim
