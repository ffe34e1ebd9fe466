#include "sim/report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace sim {
namespace report {
namespace {

const size_t kBufferSize = 1 << 16;   // [bytes]

std::string type_problem(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a directory";
  if (!S_ISREG(mode)) return "is not a regular file";
  return "";
}

}  // namespace

OutputFile::OutputFile() : std::ostream(nullptr) { setstate(std::ios::badbit); }

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string &path) {
  close();
  error_.clear();
  // non-blocking so that a FIFO without a reader fails at once instead of waiting for one
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    struct stat st;
    const std::string why = lstat(path.c_str(), &st) == 0 ? type_problem(st.st_mode) : "";
    error_ = path + ": " + (why.empty() ? std::strerror(e) : why + ", not written");
    setstate(std::ios::badbit);
    return false;
  }
  struct stat st;
  std::string why = fstat(fd, &st) != 0 ? std::strerror(errno) : type_problem(st.st_mode);
  if (why.empty() && (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0)) why = std::strerror(errno);
  if (!why.empty()) {
    ::close(fd);
    error_ = path + ": " + why + ", not written";
    setstate(std::ios::badbit);
    return false;
  }
  buf_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out | std::ios::binary, kBufferSize);
  rdbuf(buf_.get());
  clear();
  return true;
}

void OutputFile::close() {
  if (!buf_) return;
  flush();
  rdbuf(nullptr);
  buf_.reset();   // closes the descriptor
  setstate(std::ios::badbit);
}

std::string unwritable_reason(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "";
  return type_problem(st.st_mode);
}

std::string default_out_dir(const std::string &scenario_name) {
  std::string name;
  for (char c : scenario_name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    name += plain ? c : '_';
  }
  // leading dots would make "." or ".." (or a hidden folder) of the name
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) name = "scenario";
  return "out/" + name;
}

}  // namespace report
}  // namespace sim
