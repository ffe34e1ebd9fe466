// Numbers as text for the run's files, in the C locale whatever the process's locale is: the
// shortest text that reads back to the same double, or a fixed number of decimals (trailing
// zeros dropped) where a column documents one. NaN and infinities become empty text: a cell
// without a value.
#pragma once

#include <algorithm>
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

namespace detail {
// The four digits of every number below 10000, leading zeros included: a block of eight digits
// is two look-ups (40 KB, built by the compiler).
struct DigitQuads {
  char text[10000][4];
  constexpr DigitQuads() : text() {
    for (int i = 0; i < 10000; ++i) {
      text[i][0] = static_cast<char>('0' + i / 1000);
      text[i][1] = static_cast<char>('0' + i / 100 % 10);
      text[i][2] = static_cast<char>('0' + i / 10 % 10);
      text[i][3] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DigitQuads kDigitQuads{};
// The eight digits of x < 1e8, leading zeros included, in 32-bit arithmetic.
inline void put_eight_digits(char *d, uint32_t x) {
  std::memcpy(d, kDigitQuads.text[x / 10000], 4);
  std::memcpy(d + 4, kDigitQuads.text[x % 10000], 4);
}
// Number of decimal digits of n > 0.
inline int digit_count(uint64_t n) {
  static const uint64_t kPow10[] = {1,           10,           100,           1000,           10000,
                                    100000,      1000000,      10000000,      100000000,      1000000000,
                                    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                    1000000000000000, 10000000000000000, 100000000000000000};
  const int t = ((64 - __builtin_clzll(n)) * 1233) >> 12;   // log10 from log2, at most one too high
  return t - (n < kPow10[t]) + 1;
}
}  // namespace detail

// What put_fixed's text of `v` at `decimals` places depends on: equal keys, equal text. The
// rounded value with its sign, 0 for a value that rounds to 0, or one of two marks.
const int64_t kFixedBlank = INT64_MIN + 1;   // no value: empty text
const int64_t kFixedWide = INT64_MIN;        // too large for the places: written shortest, ask every time
// 10 to the power of `decimals`: what fixed_key scales a value by.
inline double fixed_scale(int decimals) {
  static const double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  return kScale[decimals];
}
// fixed_key with the scale of its decimals given, for a caller that keeps it.
inline int64_t fixed_key_scaled(double v, double scale) {
  const double scaled = std::fabs(v * scale) + 0.5;
  if (scaled < 9e15) {   // NaN and infinities fail this as well: told apart below, off the usual path
    const int64_t n = static_cast<int64_t>(scaled);
    return v < 0 ? -n : n;
  }
  return std::isfinite(v) ? kFixedWide : kFixedBlank;   // beyond a double's whole numbers, or no value
}
inline int64_t fixed_key(double v, int decimals) { return fixed_key_scaled(v, fixed_scale(decimals)); }

// put_fixed's text from the key fixed_key gave for `v` and `decimals`. Inlined: a telemetry row
// makes a score of them.
__attribute__((always_inline)) inline char *put_fixed_key(char *p, int64_t key, double v, int decimals) {
  const int kDigits = 16;   // 9e15 has sixteen
  const uint64_t kBlock = 100000000;
  uint64_t n = static_cast<uint64_t>(key);
  if (key <= 0) {   // the marks are negative too: all off the usual path
    if (key == kFixedBlank) return p;
    if (key == kFixedWide) return put_number(p, v);
    if (key == 0) {
      *p = '0';
      return p + 1;
    }
    *p++ = '-';
    n = static_cast<uint64_t>(-key);
  }
  // all sixteen digits with leading zeros; 16 bytes beyond them stay readable for the block copies
  char digits[2 * kDigits];
  if (n < kBlock) {
    std::memset(digits, '0', 8);
    detail::put_eight_digits(digits + 8, static_cast<uint32_t>(n));
  } else {
    detail::put_eight_digits(digits, static_cast<uint32_t>(n / kBlock));
    detail::put_eight_digits(digits + 8, static_cast<uint32_t>(n % kBlock));
  }
  std::memset(digits + kDigits, '0', kDigits);
  char *const end = digits + kDigits;
  // 0.00123: a whole part of 0 and the fraction's zeros
  const int shown = std::max(detail::digit_count(n), decimals + 1);
  const char *b = end - shown;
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

// Writes `v` rounded to `decimals` places (0..kMaxDecimals, halves away from zero) at `p`,
// trailing zeros and a bare point dropped; values too large for that many places are written
// shortest instead. Sixteen digits in two blocks of eight, four at a time from a table: cheap
// enough for every cell of a row every step.
inline char *put_fixed(char *p, double v, int decimals) {
  return put_fixed_key(p, fixed_key(v, decimals), v, decimals);
}

// put_number's text of a value that is a whole number of 10^-decimals (0..kMaxDecimals) as
// dividing the rounded whole number by 10^decimals gives it: the shortest digits of such a value
// are that number's, so they come from put_fixed's digit blocks rather than the general shortest
// search. Where put_number would choose the exponent form (1e-04, 1e+05) or the value is not such
// a number, put_number writes it. Needs kFixedRoom bytes at `p`, as put_fixed does.
inline char *put_decimal(char *p, double v, int decimals) {
  // below this the value's neighbours are far closer than 10^-decimals: no shorter digits read
  // back to it
  const int64_t kExactKeys = int64_t(1) << 50;
  const int64_t key = fixed_key(v, decimals);
  if (key == 0 || key >= kExactKeys || key <= -kExactKeys || static_cast<double>(key) / fixed_scale(decimals) != v)
    return put_number(p, v);
  uint64_t m = static_cast<uint64_t>(key < 0 ? -key : key);
  int zeros = 0;
  while (m % 10 == 0) {
    m /= 10;
    ++zeros;
  }
  const int digits = detail::digit_count(m), last = zeros - decimals;   // the last digit's power of ten
  const int fixed = last >= 0 ? digits + last : (digits > -last ? digits + 1 : 2 - last);
  const int exponent = last + digits - 1;
  const int scientific = digits + (digits > 1 ? 1 : 0) + 2 + (exponent >= 100 || exponent <= -100 ? 3 : 2);
  if (scientific < fixed) return put_number(p, v);   // the shorter form wins, fixed on a tie
  return put_fixed_key(p, key, v, decimals);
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
