// What the bookkeeping needs to know of a wave file.
#pragma once

#include <cstddef>

namespace obsound {

struct WaveInfo {
  double length_s;  // frames / sample rate [s]
  int sample_rate;  // [Hz]
};

// Reads the header of the sound file at path. false, with the reason in why, when it cannot be
// read or has no usable sample rate.
bool ProbeWave(const char *path, WaveInfo *info, char *why, std::size_t why_size);

}  // namespace obsound
