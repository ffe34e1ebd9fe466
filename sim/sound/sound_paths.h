// Where a module's sound file name lives on this machine.
#pragma once

#include <cstddef>

namespace obsound {

enum class NameResult {
  kOk,
  kEmpty,     // no name, or nothing but separators
  kAbsolute,  // starts with a separator or a drive letter
  kParent,    // has a ".." component
  kTooLong,   // the name or the resulting path does not fit
};

// Maps a name with backslash (or slash) separators to a path under data_dir. Empty and "."
// components are skipped. Absolute names and ".." are refused so that a module cannot reach
// outside the data folder. On kOk, out holds the path; otherwise it is left empty.
NameResult MapSoundName(const char *data_dir, const char *name, char *out, std::size_t out_size);

// Why a name was refused, for the log.
const char *NameResultText(NameResult result);

}  // namespace obsound
