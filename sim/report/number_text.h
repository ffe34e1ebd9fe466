// Numbers as text for the run's files, in the C locale whatever the process's locale is: the
// shortest text that reads back to the same double, or a fixed number of decimals (trailing
// zeros dropped) where a column documents one. NaN and infinities become empty text: a cell
// without a value.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace sim {
namespace report {

// Room for any double in its shortest form ("-2.2250738585072014e-308" is 24 characters).
const int kNumberChars = 32;

// Writes `v` at `p` and returns the end of what was written.
inline char *put_number(char *p, double v) {
  if (!std::isfinite(v)) return p;
  if (v == 0) {   // -0 reads back as 0 for every use here, and "-0" surprises in a table
    *p = '0';
    return p + 1;
  }
  return std::to_chars(p, p + kNumberChars, v).ptr;
}

const int kMaxDecimals = 12;
// Room put_fixed needs at its pointer: it copies whole and fraction digits in fixed blocks.
const int kFixedRoom = 40;

// Writes `v` rounded to `decimals` places (0..kMaxDecimals, halves away from zero) at `p`,
// trailing zeros and a bare point dropped; values too large for that many places are written
// shortest instead. Two digits at a time from a table: cheap enough for every cell of a row
// every step.
inline char *put_fixed(char *p, double v, int decimals) {
  static const double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (!std::isfinite(v)) return p;
  const double scaled = std::fabs(v * kScale[decimals]) + 0.5;
  if (!(scaled < 9e15)) return put_number(p, v);   // beyond a double's whole numbers
  uint64_t n = static_cast<uint64_t>(scaled);
  if (n == 0) {
    *p = '0';
    return p + 1;
  }
  if (v < 0) *p++ = '-';
  // the digits of n, backwards into the end of a scratch buffer, with room for leading zeros
  char digits[64] = {};
  char *const end = digits + 48;   // 16 bytes beyond it stay readable for the block copies
  char *b = end;
  while (n >= 100) {
    const unsigned r = static_cast<unsigned>(n % 100);
    n /= 100;
    b -= 2;
    std::memcpy(b, kPairs + 2 * r, 2);
  }
  if (n >= 10) {
    b -= 2;
    std::memcpy(b, kPairs + 2 * n, 2);
  } else {
    *--b = static_cast<char>('0' + n);
  }
  while (end - b <= decimals) *--b = '0';   // 0.00123: a whole part of 0 and the fraction's zeros
  const char *point = end - decimals;
  const char *last = end;
  while (last > point && last[-1] == '0') --last;
  // at most 16 whole digits and 12 decimals: fixed-size copies, no call for a few bytes
  std::memcpy(p, b, 16);
  p += point - b;
  if (last == point) return p;
  *p++ = '.';
  std::memcpy(p, point, 16);
  return p + (last - point);
}

inline void append_number(std::string &out, double v) {
  char buf[kNumberChars];
  out.append(buf, put_number(buf, v));
}

// `v` rounded to a whole number of 1/`per_unit` (per_unit a whole number, 1e6 for microseconds).
// The quotient is the double nearest to that decimal, so it is written shortest as the decimal:
// times summed from 1/60 s steps read 1 and 12.333333, not 0.9999999999999999 or
// 12.333333333333334.
inline double round_to(double v, double per_unit) {
  if (!std::isfinite(v)) return v;
  return std::nearbyint(v * per_unit) / per_unit;
}

}  // namespace report
}  // namespace sim
