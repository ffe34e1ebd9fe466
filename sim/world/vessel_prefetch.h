// Asking for a vessel's record ahead of reading it. With thousands of vessels the records no
// longer stay in the core's caches from frame to frame, and a loop over the vessels would wait on
// each record's lines one after another; asked for a few vessels before, they arrive while the
// vessels in between are handled. The asks change nothing but when the lines arrive.
#pragma once

#include <cstddef>

#include "sim/world/vessel.h"

namespace sim {

const long kCacheLine = 64;   // [bytes]
// From this many vessels on the asks pay for their instructions (found when a resting vessel's
// check read two lines of its record, where it now reads one); below it the records' lines stay
// in the first-level cache from frame to frame and the asks would only cost their instructions.
const size_t kPrefetchCrowd = 200;
// How many vessels ahead a loop asks for what a resting vessel's check reads: a resting vessel
// takes a few nanoseconds, the shared cache's answer some tens.
const size_t kPrefetchAhead = 16;

// Every cache line of the bytes from `first` to `last` (inclusive).
inline void prefetch_span(const void *first, const void *last) {
  const char *a = static_cast<const char *>(first), *b = static_cast<const char *>(last);
  for (const char *p = a; p < b; p += kCacheLine) __builtin_prefetch(p);
  __builtin_prefetch(b);
}

// What the flight model's check of a resting vessel that was never fitted reads: the record's
// second line, from the memory's fields every frame reads to the navigation modes (vessel.h).
inline void prefetch_rest_check(const Vessel &v) { __builtin_prefetch(&v.memory.flown_mass); }

// What a moving vessel's step and its recording read: the record from its start to its
// touchdown points, and its contact points. Asked for as the vessel before it begins, so that
// its lines come in together rather than one miss after another.
inline void prefetch_flight(const Vessel &v) {
  prefetch_span(&v, reinterpret_cast<const char *>(&v.touchdown_stiffness + 1) - 1);
  if (!v.contact.empty()) prefetch_span(v.contact.data(), reinterpret_cast<const char *>(v.contact.data() + 1) - 1);
}

}  // namespace sim
