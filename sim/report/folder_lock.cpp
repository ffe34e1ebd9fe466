#include "sim/report/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sim {
namespace report {
namespace {

// The process id written in the lock's file, 0 when it cannot be read (its holder has the lock
// but has not written its id yet).
long holder(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::acquire(const std::string &dir, std::string &why) {
  const std::string path = dir + "/" + kLockFile;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "cannot lock the output folder " + dir + ": " + path + ": " +
          (fd < 0 ? std::strerror(errno) : "is not a regular file");
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    const long pid = e == EWOULDBLOCK ? holder(fd) : 0;
    ::close(fd);
    if (e != EWOULDBLOCK) {
      why = "cannot lock the output folder " + dir + ": " + std::strerror(e);
      return false;
    }
    why = "the output folder " + dir + " is in use by another run" +
          (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) + "; wait for it or choose another --out";
    return false;
  }
  // the holder's id, for a run turned away; a lock file hard-linked into a backup (cp -al) is not
  // written through
  const std::string id = std::to_string(static_cast<long>(getpid())) + "\n";
  if (st.st_nlink == 1 && ftruncate(fd, 0) == 0 && pwrite(fd, id.data(), id.size(), 0) < 0) {
    // the lock holds without the id: a run turned away just cannot name this one
  }
  fd_ = fd;
  return true;
}

}  // namespace report
}  // namespace sim
