// A fresh folder under the system's temporary folder for a test, removed with everything in it.
#pragma once

#include <string>

namespace test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string write(const std::string &name, const std::string &text) const;   // returns its path

 private:
  std::string path_;
};

}  // namespace test
