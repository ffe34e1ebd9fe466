// Memory for records of one size that a crowd holds by the thousand and reads every frame.
// Each record starts on a cache line and takes an odd number of lines, so that the same field of
// records one after another falls in different sets of the caches. A crowd's records lie side by
// side in blocks that, past a small first one, the system is asked to back with large pages: a frame
// reading a few lines of each of ten thousand records spread over ten thousand small pages
// would otherwise miss the address cache (the TLB) on nearly every record.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace sim {

const size_t kLargePage = size_t(2) << 20;   // the system's large page [bytes]

class RecordPool {
 public:
  // Records of `size` bytes aligned to `align` (a power of two, at most a large page).
  RecordPool(size_t size, size_t align);
  // Frees every block: no record taken may be used after (the vessels' own pool is never
  // destroyed).
  ~RecordPool();
  RecordPool(const RecordPool &) = delete;
  RecordPool &operator=(const RecordPool &) = delete;

  // Memory for one record; throws std::bad_alloc when the system has none.
  void *take();
  // A record's memory taken from this pool, free again.
  void give_back(void *record);

  size_t slot() const { return slot_; }   // bytes from one record to the next
  size_t blocks() const;                  // blocks taken from the system so far

 private:
  void add_block();

  mutable std::mutex mutex_;              // worlds may run on several threads at once
  const size_t align_;                    // of each record: a whole number of cache lines
  const size_t slot_;
  void *free_ = nullptr;                  // records given back, each holding the next one's address
  char *next_ = nullptr, *end_ = nullptr; // the newest block's records not yet taken
  std::vector<void *> blocks_;
};

}  // namespace sim
