/*
 * Moves a test into a scratch folder and back, and writes and reads the files it needs there; both
 * writers create missing parent folders first.
 */
#include "sound_test_support.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace soundtest {

namespace fs = std::filesystem;

// The old directory is saved in the initializer list, before the body changes it.
ScopedWorkDir::ScopedWorkDir() : previous_(fs::current_path().string()) { fs::current_path(dir_.path()); }

ScopedWorkDir::~ScopedWorkDir() {
  // The error_code overload keeps the destructor from throwing. It leaves the folder before dir_
  // is destroyed.
  std::error_code ec;
  fs::current_path(previous_, ec);
}

namespace {

void MakeParent(const std::string &path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, and there is nothing to create.
  if (!parent.empty()) fs::create_directories(parent);
}

}  // namespace

void WriteWave(const std::string &path, int frames, int sample_rate) {
  MakeParent(path);
  SF_INFO info{};
  info.samplerate = sample_rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
  // On failure this returns only from WriteWave; the caller carries on.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<short> silence(static_cast<std::size_t>(frames), 0);
  EXPECT_EQ(sf_writef_short(file, silence.data(), frames), frames);
  sf_close(file);
}

void WriteText(const std::string &path, const std::string &text) {
  MakeParent(path);
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace soundtest
