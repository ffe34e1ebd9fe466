#include "sim/campaign/draw.h"

#include <cmath>

namespace sim {
namespace campaign {
namespace {

const double kTwoPi = 6.283185307179586;
const int kUnitBits = 53;                 // a double's mantissa
const int kMaxRedraws = 1000;             // bounds far out in the tails end in a clamp

// SplitMix64's finaliser: seeds that differ in one bit give unrelated streams.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

Draw::Draw(uint64_t seed, uint64_t run) : rng_(mix(seed ^ mix(run))) {}

double Draw::unit() { return static_cast<double>(rng_() >> (64 - kUnitBits)) * std::ldexp(1.0, -kUnitBits); }

double Draw::uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }

double Draw::normal(double mean, double sd, double lo, double hi) {
  for (int i = 0; i < kMaxRedraws; ++i) {
    // Box-Muller; 1 - unit() is in (0, 1], so the logarithm is finite
    const double r = std::sqrt(-2.0 * std::log(1.0 - unit()));
    const double v = mean + sd * r * std::cos(kTwoPi * unit());
    if (v >= lo && v <= hi) return v;
  }
  return std::fmin(hi, std::fmax(lo, mean));
}

}  // namespace campaign
}  // namespace sim
