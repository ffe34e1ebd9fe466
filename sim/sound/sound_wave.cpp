/*
 * Opens a sound file with libsndfile just long enough to take its rate and length; info is written
 * only on success.
 */
#include "sound_wave.h"

#include <sndfile.h>

#include <cstdio>

namespace obsound {

bool ProbeWave(const char *path, WaveInfo *info, char *why, std::size_t why_size) {
  SF_INFO sf{};
  SNDFILE *file = sf_open(path, SFM_READ, &sf);
  if (file == nullptr) {
    // A failed open leaves no handle, so the error is asked for with null.
    std::snprintf(why, why_size, "%s", sf_strerror(nullptr));
    return false;
  }
  sf_close(file);
  if (sf.samplerate <= 0 || sf.frames < 0) {
    std::snprintf(why, why_size, "no usable sample rate");
    return false;
  }
  info->sample_rate = sf.samplerate;
  // 22050 frames at 44100 Hz give 0.5 s; the cast avoids integer division.
  info->length_s = static_cast<double>(sf.frames) / sf.samplerate;
  return true;
}

}  // namespace obsound
