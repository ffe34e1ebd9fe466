/*
 * Gives the program's output files an ostream that writes to a temporary name and takes the final
 * name only on success. Text put into the stream gathers in a 64 KiB buffer, which goes to the
 * descriptor through one write loop. That loop keeps the first errno it meets and writes nothing
 * after it. The stream must be opened before use, and only commit() syncs, closes and renames;
 * close() and the destructor leave the partial file behind. While a file is open, the stream also
 * holds a pointer into the buffer's error field, so that pointer is dropped before the buffer is
 * freed.
 */
#include "sim/report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <streambuf>
#include <vector>

namespace sim {
namespace report {

// Buffers the output and writes it to the descriptor in large writes; remembers the first
// write's failure (errno) instead of losing it in the stream's state.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd) : fd_(fd), buf_(kBufferSize) { setp(buf_.data(), buf_.data() + buf_.size()); }
  ~OutputBuffer() override {
    // Reached with a live descriptor only when close_fd() was not called; bytes still buffered are
    // not written here.
    if (fd_ >= 0) ::close(fd_);
  }

  int fd() const { return fd_; }
  int error() const { return errno_; }
  // Points into this object, so it is valid only while the buffer lives. It lets the inline
  // failed() see a write error although the header only declares OutputBuffer.
  const int *error_slot() const { return &errno_; }
  // Writes out the buffer; false once any write failed.
  bool drain() {
    // The count must be taken before setp(), which moves pptr() back to the start. The bytes
    // themselves stay in buf_ until something new is put, so they can still be written after the
    // reset. If the write fails, they are dropped.
    const size_t n = static_cast<size_t>(pptr() - pbase());
    setp(buf_.data(), buf_.data() + buf_.size());
    return write_all(buf_.data(), n);
  }
  // Closes the descriptor; false (with error()) when closing reports a failed write.
  bool close_fd() {
    const int fd = fd_;
    // Forgotten before the close, so the destructor cannot close the same number again, even when
    // this close reports an error.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno_ == 0) errno_ = errno;
    return errno_ == 0;
  }
  void set_error(int e) {
    if (errno_ == 0) errno_ = e;
  }

 protected:
  int_type overflow(int_type c) override {
    // A successful drain leaves the buffer empty, so there is room for c below. Returning eof
    // makes the ostream set its badbit.
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    // When c is eof there was nothing to store; not_eof() gives another value, so that success is
    // not taken for failure.
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    const std::streamsize room = epptr() - pptr();
    // a piece as large as the buffer (a streamed file's chunk) is not copied into it first
    if (n <= room && n < static_cast<std::streamsize>(buf_.size())) {
      std::memcpy(pptr(), s, static_cast<size_t>(n));
      // pbump() takes an int; n is below 65536 here, so the cast loses nothing.
      pbump(static_cast<int>(n));
      return n;
    }
    // a large piece goes out at once, after what is buffered
    if (!drain() || !write_all(s, static_cast<size_t>(n))) return 0;
    return n;
  }
  // flush() on the stream ends up here, and -1 turns into its badbit.
  int sync() override { return drain() ? 0 : -1; }

 private:
  static const size_t kBufferSize = 1 << 16;   // [bytes]

  bool write_all(const char *p, size_t n) {
    // After a failure nothing more is written, so the file never continues past a gap. With the
    // descriptor closed, only an empty write succeeds.
    if (errno_ != 0 || fd_ < 0) return errno_ == 0 && n == 0;
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      // A signal came before any byte was written, so the same piece is tried again.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write that returns 0 sets no errno, so EIO stands in; otherwise the failure would be
        // recorded as 0, which means none.
        errno_ = w < 0 ? errno : EIO;
        return false;
      }
      // write() may take only part of the piece; the loop goes on with the rest.
      p += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }

  int fd_;
  std::vector<char> buf_;
  int errno_ = 0;
};

namespace {

// The mode must come from lstat(): stat() follows links, and the first test would never hold.
std::string type_problem(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISDIR(mode)) return "is a directory";
  if (!S_ISREG(mode)) return "is not a regular file";
  return "";
}

}  // namespace

OutputFile::OutputFile() : std::ostream(nullptr) { setstate(std::ios::badbit); }

// Does nothing after commit(), which has already freed the buffer.
OutputFile::~OutputFile() { close(); }

bool OutputFile::is_open() const { return buf_ != nullptr; }


std::string OutputFile::error() const {
  // error_ is filled only by fail(), so a write failure in a file that is still open is read from
  // the buffer.
  if (error_.empty() && buf_ && buf_->error() != 0) return path_ + ": " + std::strerror(buf_->error());
  return error_;
}

void OutputFile::fail(const std::string &why) {
  // The first reason is kept; later failures are often only its consequences.
  if (error_.empty()) error_ = path_ + ": " + why;
  setstate(std::ios::badbit);
}

bool OutputFile::open(const std::string &path) {
  // Comes before path_ changes, so that a failure while closing the earlier file is reported under
  // its own name. That error is then cleared with the rest of the old state.
  close();
  path_ = path;
  error_.clear();
  const std::string partial = partial_name(path);
  std::string why;
  if (!remove_output(partial, why)) {
    // If a directory has the partial name of out/a.csv, error() reads "out/a.csv:
    // out/a.partial.csv is a directory, not written".
    fail(partial + " " + why + ", not written");
    return false;
  }
  // a fresh file: nothing planted at the name since (a link, a FIFO) is opened
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    fail(std::strerror(errno));
    return false;
  }
  buf_ = std::make_unique<OutputBuffer>(fd);
  write_errno_ = buf_->error_slot();
  rdbuf(buf_.get());
  // Works only with a buffer attached: clear() on a stream without one sets badbit again.
  clear();
  return true;
}

bool OutputFile::commit() {
  // Without an open file, as on a second commit(), the answer is false and error() stays as it
  // was.
  if (!buf_) return false;
  flush();
  // The flush has to come first, since fsync() covers only what has reached the descriptor.
  // EINVAL, given for a file that does not support syncing, is not counted as a failure.
  if (buf_->error() == 0 && fsync(buf_->fd()) != 0 && errno != EINVAL) buf_->set_error(errno);
  const bool written = buf_->close_fd();
  // Must read the error before buf_ is reset below.
  if (!written) fail(std::strerror(buf_->error()));
  // The stream and write_errno_ let go of the buffer before it is freed, so neither is left
  // pointing at freed memory.
  rdbuf(nullptr);
  write_errno_ = nullptr;
  buf_.reset();
  setstate(std::ios::badbit);
  if (!written) return false;
  // Renamed last, after the data is synced and the descriptor closed; rename() replaces an
  // existing file of the final name in one step.
  if (std::rename(partial_name(path_).c_str(), path_.c_str()) != 0) {
    fail(std::string("cannot be renamed from its partial name: ") + std::strerror(errno));
    return false;
  }
  return true;
}

void OutputFile::close() {
  // Makes repeated calls harmless, and lets open() and the destructor call this without checking
  // first.
  if (!buf_) return;
  flush();
  if (!buf_->close_fd()) fail(std::strerror(buf_->error()));
  rdbuf(nullptr);
  write_errno_ = nullptr;
  buf_.reset();
  setstate(std::ios::badbit);
}

std::string partial_name(const std::string &path) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  // A dot counts as an extension only after the first character of the last path component.
  // "a.tar.gz" becomes "a.tar.partial.gz", "out.d/log" becomes "out.d/log.partial", and
  // "out/.hidden" becomes "out/.hidden.partial".
  if (dot == std::string::npos || dot <= base) return path + ".partial";
  return path.substr(0, dot) + ".partial" + path.substr(dot);
}

std::string unwritable_reason(const std::string &path) {
  struct stat st;
  // lstat() judges a link itself and not its target. Any failure of the call, not just a missing
  // file, gives "".
  if (lstat(path.c_str(), &st) != 0) return "";
  return type_problem(st.st_mode);
}

bool remove_output(const std::string &path, std::string &why) {
  struct stat st;
  // Any lstat() failure counts as nothing to remove; in open() the exclusive create that follows
  // then reports the system's reason.
  if (lstat(path.c_str(), &st) != 0) return true;
  // A link may go because unlink() removes the link and leaves its target alone.
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    why = type_problem(st.st_mode);
    return false;
  }
  // ENOENT means the name vanished after the lstat(), which is the result wanted.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  why = std::string("cannot be removed: ") + std::strerror(errno);
  return false;
}

// A rename changes the folder, which syncing the file itself need not cover, so this belongs after
// the commits. Failures are not reported to the caller.
void sync_folder(const std::string &dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

std::string default_out_dir(const std::string &scenario_name) {
  std::string name;
  for (char c : scenario_name) {
    // The cast is needed because isalnum() is undefined for negative char values. Each byte is
    // judged alone, so "../a b" becomes ".._a_b" here and "_a_b" once the dots are stripped.
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    name += plain ? c : '_';
  }
  // leading dots would make "." or ".." (or a hidden folder) of the name
  name.erase(0, name.find_first_not_of('.'));
  // Reached for an empty name or one of dots alone: for ".." the search above finds nothing and
  // returns npos, so erase() takes the whole name.
  if (name.empty()) name = "scenario";
  return "out/" + name;
}

}  // namespace report
}  // namespace sim
