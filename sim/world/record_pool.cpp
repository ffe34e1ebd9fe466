#include "sim/world/record_pool.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace sim {
namespace {

const size_t kLine = 64;   // [bytes]

// `size` rounded up to whole lines of `align` bytes, then to an odd number of them.
size_t odd_lines(size_t size, size_t align) {
  const size_t line = align > kLine ? align : kLine;
  size_t lines = (size + line - 1) / line;
  if (lines % 2 == 0) ++lines;
  return lines * line;
}

}  // namespace

RecordPool::RecordPool(size_t size, size_t align) : slot_(odd_lines(size, align)) {}

RecordPool::~RecordPool() {
  for (void *b : blocks_) std::free(b);
}

void *RecordPool::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (free_) {
    void *r = free_;
    free_ = *static_cast<void **>(r);
    return r;
  }
  if (end_ - next_ < static_cast<std::ptrdiff_t>(slot_)) add_block();
  void *r = next_;
  next_ += slot_;
  return r;
}

void RecordPool::give_back(void *record) {
  if (!record) return;
  std::lock_guard<std::mutex> lock(mutex_);
  *static_cast<void **>(record) = free_;
  free_ = record;
}

size_t RecordPool::blocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_.size();
}

// The first block stays on small pages, so that a world of a few vessels costs no large page of
// memory; a crowd's further blocks are asked for large ones (a hint the system may not follow).
void RecordPool::add_block() {
  const size_t bytes = slot_ > kLargePage ? slot_ : kLargePage;
  void *b = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
  if (!b) throw std::bad_alloc();
  if (!blocks_.empty()) madvise(b, bytes, MADV_HUGEPAGE);
  blocks_.push_back(b);
  next_ = static_cast<char *>(b);
  end_ = next_ + bytes;
}

}  // namespace sim
