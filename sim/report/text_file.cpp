#include "sim/report/text_file.h"

namespace sim {
namespace report {

TextFile::TextFile(const std::string &path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "wb");
  ok_ = file_ != nullptr;
  buf_.reserve(kChunk + 4096);
}

TextFile::~TextFile() {
  flush();
  if (file_) std::fclose(file_);
}

void TextFile::flush() {
  if (file_ && !buf_.empty()) {
    if (std::fwrite(buf_.data(), 1, buf_.size(), file_) != buf_.size()) ok_ = false;
    if (std::fflush(file_) != 0) ok_ = false;
  }
  buf_.clear();
}

}  // namespace report
}  // namespace sim
