// Files a run writes, created inside its output folder and nowhere else.
//
// An output is opened without following a symbolic link at its name and only when what is
// there is absent or a regular file: a link planted in the folder cannot redirect a write to its
// target, and a FIFO or device of that name cannot block or swallow the run's output.
#pragma once

#include <ext/stdio_filebuf.h>

#include <memory>
#include <ostream>
#include <string>

namespace sim {
namespace report {

class OutputFile : public std::ostream {
 public:
  OutputFile();
  explicit OutputFile(const std::string &path) : OutputFile() { open(path); }
  ~OutputFile() override;
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // Creates or truncates `path`; on refusal the stream is bad and error() says why.
  bool open(const std::string &path);
  bool is_open() const { return buf_ != nullptr; }
  void close();
  const std::string &error() const { return error_; }

 private:
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buf_;
  std::string error_;
};

// Why `path` must not be written ("is a symbolic link", "is a directory", "is not a regular
// file"), or "" when it is absent or a regular file.
std::string unwritable_reason(const std::string &path);

// The folder a scenario's outputs go to when none is given: out/<name>, the name reduced to
// letters, digits, '_', '-' and inner dots so that no scenario name ("..", ".", "a/b") leaves out/.
std::string default_out_dir(const std::string &scenario_name);

}  // namespace report
}  // namespace sim
