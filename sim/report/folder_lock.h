// One run at a time in an output folder: a lock (flock) on a file there, held while the run lives
// and let go by the system however the process ends. The file holds the holder's process id, so
// that a run turned away can say who has the folder.
#pragma once

#include <string>

namespace sim {
namespace report {

// The lock's file inside the output folder; never one of a run's outputs.
const char *const kLockFile = ".tavrin-sim.lock";

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock &) = delete;
  FolderLock &operator=(const FolderLock &) = delete;

  // Takes the folder's lock without waiting; false, with the reason in `why` (the process
  // holding it, where known), when another process has it or the lock's file cannot be made.
  bool acquire(const std::string &dir, std::string &why);

 private:
  int fd_ = -1;
};

}  // namespace report
}  // namespace sim
