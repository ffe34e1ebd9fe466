// An output file written through a large buffer: rows are appended as text and reach the disk
// in big writes, so a run's files grow on disk while its memory stays flat. The writes are whole
// chunks that start and end on the chunk grid of the file (64 KiB, a multiple of any disk's or
// file system's block), so no block is written in two parts; only flush() and commit() write a
// partial chunk. Opened as every output is (under its partial name until commit(), never through
// a link).
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "sim/report/output_file.h"

namespace sim {
namespace report {

class TextFile {
 public:
  static const size_t kChunk = 1 << 16;   // [bytes]

  TextFile() = default;
  // An empty path writes nothing (and stays ok). `chunk`: the write size, kChunk but in tests.
  explicit TextFile(const std::string &path, size_t chunk = kChunk);
  ~TextFile();
  TextFile(const TextFile &) = delete;
  TextFile &operator=(const TextFile &) = delete;

  // Adds text to what is buffered; written out once it is large (flush_if_full).
  void append(const char *text, size_t n) {
    if (n == 0) return;   // nothing to copy, and perhaps no buffer yet
    std::memcpy(room(n), text, n);
    added(n);
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void append(char c) { *room(1) = c; added(1); }
  // Room for `n` bytes after the text buffered, for a caller that makes its text in place; then
  // added() keeps the first `m` <= `n` of them as text.
  char *room(size_t n) {
    if (size_ + n > capacity_) grow(size_ + n);
    return buf_.get() + size_;
  }
  void added(size_t m) { size_ += m; }
  void flush_if_full() {
    if (size_ >= chunk_) write_chunks();
  }
  // Writes out everything buffered.
  void flush();
  // Writes out the rest and gives the file its final name (OutputFile::commit); true for no file.
  bool commit();
  // False once the file could not be opened or a write failed; error() says which and why.
  bool ok() const { return ok_ && !out_.failed(); }
  std::string error() const { return out_.error(); }
  bool open() const { return out_.is_open(); }

 private:
  // Writes what fills whole chunks up to the grid, keeping the rest.
  void write_chunks();
  void write_out(size_t n);
  void grow(size_t n);

  size_t chunk_ = kChunk;
  OutputFile out_;
  std::unique_ptr<char[]> buf_;   // its first size_ bytes are the text; the rest is room
  size_t size_ = 0, capacity_ = 0;
  size_t written_ = 0;   // bytes handed to the file so far
  bool ok_ = true;
};

}  // namespace report
}  // namespace sim
