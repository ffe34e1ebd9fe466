#include "sim/report/text_file.h"

namespace sim {
namespace report {

TextFile::TextFile(const std::string &path, size_t chunk) : chunk_(chunk > 0 ? chunk : kChunk) {
  if (path.empty()) return;
  ok_ = out_.open(path);
  buf_.reserve(chunk_ + 4096);
}

TextFile::~TextFile() { flush(); }

void TextFile::write_out(size_t n) {
  if (out_.is_open() && n > 0) {
    out_.write(buf_.data(), static_cast<std::streamsize>(n));
    out_.flush();
    if (!out_) ok_ = false;
    written_ += n;
  }
  buf_.erase(0, n);
}

void TextFile::write_chunks() {
  const size_t end = (written_ + buf_.size()) / chunk_ * chunk_;
  if (end > written_) write_out(end - written_);
}

void TextFile::flush() { write_out(buf_.size()); }

bool TextFile::commit() {
  if (!out_.is_open()) return ok_;
  flush();
  return out_.commit();
}

}  // namespace report
}  // namespace sim
