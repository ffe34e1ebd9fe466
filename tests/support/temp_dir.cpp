/*
 * Makes a uniquely named folder for a test, writes files into it and deletes it on destruction.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) std::abort();
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string &name, const std::string &text) const {
  const std::string p = path_ + "/" + name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

}  // namespace test
