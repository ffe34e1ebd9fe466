// Shared by the sound tests: a scratch folder and short generated waves.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace soundtest {

using TempDir = test::TempDir;

// Makes the working directory a fresh folder for the object's life.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  const std::string &path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string previous_;
};

// Writes a silent 16-bit mono WAV of the given frames and rate at path, making its folders.
void WriteWave(const std::string &path, int frames, int sample_rate);

void WriteText(const std::string &path, const std::string &text);
std::string ReadText(const std::string &path);

}  // namespace soundtest
