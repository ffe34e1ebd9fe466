#include "sim/report/text_file.h"

#include <algorithm>

namespace sim {
namespace report {

TextFile::TextFile(const std::string &path, size_t chunk) : chunk_(chunk > 0 ? chunk : kChunk) {
  if (path.empty()) return;
  ok_ = out_.open(path);
  grow(chunk_ + 4096);
}

TextFile::~TextFile() { flush(); }

void TextFile::write_out(size_t n) {
  if (out_.is_open() && n > 0) {
    out_.write(buf_.get(), static_cast<std::streamsize>(n));
    out_.flush();
    if (!out_) ok_ = false;
    written_ += n;
  }
  if (size_ > n) std::memmove(buf_.get(), buf_.get() + n, size_ - n);   // a file never written has no buffer
  size_ -= n;
}

void TextFile::grow(size_t n) {
  // room is left as it is: only the text is copied, and nothing reads the room before it is written
  capacity_ = std::max(n, 2 * capacity_);
  std::unique_ptr<char[]> bigger(new char[capacity_]);
  if (size_ > 0) std::memcpy(bigger.get(), buf_.get(), size_);
  buf_ = std::move(bigger);
}

void TextFile::write_chunks() {
  const size_t end = (written_ + size_) / chunk_ * chunk_;
  if (end > written_) write_out(end - written_);
}

void TextFile::flush() { write_out(size_); }

bool TextFile::commit() {
  if (!out_.is_open()) return ok_;
  flush();
  return out_.commit();
}

}  // namespace report
}  // namespace sim
