// Files a run writes, created inside its output folder and nowhere else.
//
// An output is written under its partial name ("telemetry.partial.csv" for telemetry.csv), made
// afresh, and given its final name by commit() once it is complete and on disk: whatever had the
// final name before (an earlier run's file, or a hard link into a backup of it) is replaced, never
// written through, and a reader never finds half a file under the final name. An output not
// committed (a failed write, a run that died) stays under the partial name, which says so.
//
// Nothing is written through a symbolic link, and a FIFO or device of the name cannot block or
// swallow the output: the partial name is removed and created anew, never opened as it is.
#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace sim {
namespace report {

class OutputBuffer;

class OutputFile : public std::ostream {
 public:
  OutputFile();
  explicit OutputFile(const std::string &path) : OutputFile() { open(path); }
  ~OutputFile() override;   // an output not committed stays under its partial name
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // Starts the output `path` under its partial name; on refusal the stream is bad and error() says why.
  bool open(const std::string &path);
  bool is_open() const;
  // Writes out what is buffered, syncs it to disk and renames it to its final name; false, with
  // error() naming the file and the system's reason, when a write, the sync or the rename failed
  // (the file then stays under its partial name).
  bool commit();
  // Closes the file under its partial name: an output that is not whole.
  void close();
  // The first failure ("<path>: <reason>"), empty while every write worked.
  std::string error() const;
  // Inline: a run asks it of its streamed files every frame.
  bool failed() const { return !error_.empty() || (write_errno_ && *write_errno_ != 0); }
  const std::string &path() const { return path_; }

 private:
  void fail(const std::string &why);

  std::unique_ptr<OutputBuffer> buf_;
  const int *write_errno_ = nullptr;   // the buffer's first failed write (its errno) while open
  std::string path_, error_;
};

// Where `path` is written until it is whole: ".partial" before its extension.
std::string partial_name(const std::string &path);

// Why `path` must not be written ("is a symbolic link", "is a directory", "is not a regular
// file"), or "" when it is absent or a regular file.
std::string unwritable_reason(const std::string &path);

// Removes the regular file or link at `path`, if any; false, with the reason, when something else
// is there or it cannot be removed.
bool remove_output(const std::string &path, std::string &why);

// Makes the renames of the outputs in `dir` durable.
void sync_folder(const std::string &dir);

// The folder a scenario's outputs go to when none is given: out/<name>, the name reduced to
// letters, digits, '_', '-' and inner dots so that no scenario name ("..", ".", "a/b") leaves out/.
std::string default_out_dir(const std::string &scenario_name);

}  // namespace report
}  // namespace sim
