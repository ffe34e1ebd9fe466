#include "sim/world/record_pool.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace sim {
namespace {

const size_t kLine = 64;   // [bytes]
const size_t kFirstBlock = size_t(64) << 10;   // [bytes]

// `size` rounded up to whole lines of `align` bytes, then to an odd number of them.
size_t odd_lines(size_t size, size_t align) {
  const size_t line = align > kLine ? align : kLine;
  size_t lines = (size + line - 1) / line;
  if (lines % 2 == 0) ++lines;
  return lines * line;
}

}  // namespace

RecordPool::RecordPool(size_t size, size_t align) : align_(std::max(align, kLine)), slot_(odd_lines(size, align)) {}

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

// The first block is small and stays on small pages, so that a world of a few dozen vessels costs
// no large page of memory; a crowd's further blocks are a large page each, asked to be backed by
// one (a hint the system may not follow).
void RecordPool::add_block() {
  const bool first = blocks_.empty();
  const size_t want = first ? kFirstBlock : kLargePage;
  const size_t align = first ? align_ : kLargePage;
  const size_t bytes = (std::max(want, slot_) + align - 1) / align * align;
  void *b = std::aligned_alloc(align, bytes);
  if (!b) throw std::bad_alloc();
  if (!first) madvise(b, bytes, MADV_HUGEPAGE);
  blocks_.push_back(b);
  next_ = static_cast<char *>(b);
  end_ = next_ + bytes;
}

}  // namespace sim
