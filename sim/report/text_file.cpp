#include "sim/report/text_file.h"

namespace sim {
namespace report {

TextFile::TextFile(const std::string &path) {
  if (path.empty()) return;
  ok_ = out_.open(path);
  buf_.reserve(kChunk + 4096);
}

TextFile::~TextFile() { flush(); }

void TextFile::flush() {
  if (out_.is_open() && !buf_.empty()) {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    out_.flush();
    if (!out_) ok_ = false;
  }
  buf_.clear();
}

bool TextFile::commit() {
  if (!out_.is_open()) return ok_;
  flush();
  return out_.commit();
}

}  // namespace report
}  // namespace sim
