// Random draws that are the same on every machine: the 64-bit Mersenne Twister's sequence is fixed
// by the C++ standard, and the transforms to uniform and normal numbers are our own (the standard
// library's distributions differ between implementations).
#pragma once

#include <cstdint>
#include <random>

namespace sim {
namespace campaign {

class Draw {
 public:
  // Each run draws from its own stream, so that run i's values need no run before it.
  Draw(uint64_t seed, uint64_t run);
  // Uniform in [lo, hi).
  double uniform(double lo, double hi);
  // Normal with the mean and standard deviation, redrawn until inside [lo, hi].
  double normal(double mean, double sd, double lo, double hi);

 private:
  double unit();   // uniform in [0, 1), 53 bits
  std::mt19937_64 rng_;
};

}  // namespace campaign
}  // namespace sim
