#include "sim/modules/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {

std::string size_text(std::uintmax_t bytes) {
  if (bytes >= (std::uintmax_t(1) << 20) && bytes % (std::uintmax_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

void check_type(const struct stat &st, std::uintmax_t max_bytes) {
  if (S_ISDIR(st.st_mode)) throw InputFileError("is a directory");
  if (!S_ISREG(st.st_mode)) throw InputFileError("is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) throw InputFileError("is larger than " + size_text(max_bytes));
}

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string read_input_file(const std::string &path, std::uintmax_t max_bytes) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw InputFileError(std::strerror(errno));
  check_type(st, max_bytes);
  // opened without blocking and checked again: the name may have been swapped for a FIFO since
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) throw InputFileError(std::strerror(errno));
  if (fstat(f.fd, &st) != 0) throw InputFileError(std::strerror(errno));
  check_type(st, max_bytes);
  std::string text;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw InputFileError(std::strerror(errno));
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // a file that grows while it is read is held to the same bound
    if (text.size() > max_bytes) throw InputFileError("is larger than " + size_text(max_bytes));
  }
  return text;
}

}  // namespace sim
