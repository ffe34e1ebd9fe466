// An output file written through a large buffer: rows are appended as text and reach the disk
// in big writes, so a run's files grow on disk while its memory stays flat. Opened as every
// output is (under its partial name until commit(), never through a link).
#pragma once

#include <string>

#include "sim/report/output_file.h"

namespace sim {
namespace report {

class TextFile {
 public:
  TextFile() = default;
  // An empty path writes nothing (and stays ok).
  explicit TextFile(const std::string &path);
  ~TextFile();
  TextFile(const TextFile &) = delete;
  TextFile &operator=(const TextFile &) = delete;

  // The text to add; written out once it is large.
  std::string &buffer() { return buf_; }
  void flush_if_full() {
    if (buf_.size() >= kChunk) flush();
  }
  void flush();
  // Writes out the rest and gives the file its final name (OutputFile::commit); true for no file.
  bool commit();
  // False once the file could not be opened or a write failed; error() says which and why.
  bool ok() const { return ok_ && !out_.failed(); }
  std::string error() const { return out_.error(); }
  bool open() const { return out_.is_open(); }

 private:
  static const size_t kChunk = 1 << 16;
  OutputFile out_;
  std::string buf_;
  bool ok_ = true;
};

}  // namespace report
}  // namespace sim
