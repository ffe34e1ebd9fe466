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
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits are read as words, the first in the lowest byte");
// Eight '0' characters as one word.
const uint64_t kZeroWord = 0x3030303030303030ULL;
// The eight digits of x < 1e8 as text in one word (leading zeros included, the first digit in its
// lowest byte), in 32-bit arithmetic: two look-ups and no store, so that the zeros at either end
// are found from the word itself.
inline uint64_t eight_digits(uint32_t x) {
  uint32_t high, low;
  std::memcpy(&high, kDigitQuads.text[x / 10000], 4);
  std::memcpy(&low, kDigitQuads.text[x % 10000], 4);
  return high | static_cast<uint64_t>(low) << 32;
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
inline constexpr double kFixedScales[kMaxDecimals + 1] = {1,   1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                                          1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr double fixed_scale(int decimals) { return kFixedScales[decimals]; }
// The magnitude, at its places, from which fixed_key gives the wide mark: a double's whole numbers
// are exact below it.
const double kFixedExactKeys = 9e15;
// fixed_key with the scale of its decimals given, for a caller that keeps it. A caller that writes
// values from `wide` on (at most kFixedExactKeys) another way may have them marked wide as well.
inline int64_t fixed_key_scaled(double v, double scale, double wide = kFixedExactKeys) {
  const double scaled = std::fabs(v * scale) + 0.5;
  if (scaled < wide) {   // NaN and infinities fail this as well: told apart below, off the usual path
    const int64_t n = static_cast<int64_t>(scaled);
    return v < 0 ? -n : n;
  }
  return std::isfinite(v) ? kFixedWide : kFixedBlank;   // beyond a double's whole numbers, or no value
}
inline int64_t fixed_key(double v, int decimals) { return fixed_key_scaled(v, fixed_scale(decimals)); }

namespace detail {
// Stores the eight bytes of a text word at `p`.
inline void put_word(char *p, uint64_t word) { std::memcpy(p, &word, 8); }

// The fraction of put_fixed's text at D places from the lower block's word of digits (its
// highest D bytes), at `p` just after the whole part: the point and the digits up to the last
// nonzero one, or nothing.
template <int D>
inline char *put_fixed_fraction(char *p, uint64_t low) {
  if constexpr (D == 0) {
    return p;
  } else {
    const uint64_t nonzero = low ^ kZeroWord;
    if ((nonzero >> (8 * (8 - D))) == 0) return p;   // the fraction's D bytes all '0'
    const int dropped = __builtin_clzll(nonzero) >> 3;   // below D: a fraction byte is nonzero
    *p = '.';
    put_word(p + 1, low >> (8 * (8 - D)));
    return p + 1 + (D - dropped);
  }
}

// The text from the lower block of eight digits on, for a value of at least 1e8 whose upper
// block's digits end at `p`. Writes up to 17 bytes at `p`.
template <int D>
inline char *put_fixed_lower_block(char *p, uint64_t low) {
  put_word(p, low);   // its fraction digits are overwritten below
  return put_fixed_fraction<D>(p + (8 - D), low);
}

// put_fixed's digits of n > 0 at D places, D up to 8, the usual case: every digit stays in the
// two words of text, so the leading zeros are the lowest '0' bytes of the first word that has a
// nonzero digit and the fraction's trailing zeros the highest '0' bytes of the second, and the
// parts are stored straight from the words. Writes up to 26 bytes at `p`.
template <int D>
inline char *put_fixed_words(char *p, uint64_t n) {
  static_assert(D >= 0 && D <= 8, "the fraction must fit the second word");
  const uint64_t kBlock = 100000000;
  if (n < kBlock) {
    const uint64_t low = eight_digits(static_cast<uint32_t>(n));
    const int leading = __builtin_ctzll(low ^ kZeroWord) >> 3;   // n > 0: a nonzero digit
    if (leading < 8 - D) {
      put_word(p, low >> (8 * leading));
      p += 8 - D - leading;
    } else {   // below 1: a whole part of 0
      *p++ = '0';
    }
    return put_fixed_fraction<D>(p, low);
  }
  const uint64_t high = eight_digits(static_cast<uint32_t>(n / kBlock));
  const int leading = __builtin_ctzll(high ^ kZeroWord) >> 3;   // n >= 1e8: nonzero
  put_word(p, high >> (8 * leading));
  p += 8 - leading;
  return put_fixed_lower_block<D>(p, eight_digits(static_cast<uint32_t>(n % kBlock)));
}

// The same for any places up to kMaxDecimals, from the sixteen digits laid out in memory.
inline char *put_fixed_digits(char *p, uint64_t n, int decimals) {
  const int kDigits = 16;   // 9e15 has sixteen
  const uint64_t kBlock = 100000000;
  // all sixteen digits with leading zeros; 16 bytes beyond them stay readable for the block copies
  char digits[2 * kDigits];
  put_word(digits, n < kBlock ? kZeroWord : eight_digits(static_cast<uint32_t>(n / kBlock)));
  put_word(digits + 8, eight_digits(static_cast<uint32_t>(n % kBlock)));
  std::memset(digits + kDigits, '0', kDigits);
  char *const end = digits + kDigits;
  // 0.00123: a whole part of 0 and the fraction's zeros
  const int shown = std::max(digit_count(n), decimals + 1);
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
}  // namespace detail

// put_fixed_key's text with the places a constant, up to 8: for a caller that knows them at each
// of its sites (a telemetry row's columns), straight code with no choice of case. With D
// kAnyPlaces the places are `decimals`, up to kMaxDecimals, written from the digits laid out.
// With kMarks false the key is known to be no mark: no test for them, and no call.
const int kAnyPlaces = -1;
template <int D, bool kMarks = true>
__attribute__((always_inline)) inline char *put_fixed_key_places(char *p, int64_t key, double v, int decimals = D) {
  uint64_t n = static_cast<uint64_t>(key);
  if (key <= 0) {   // the marks are negative too: all off the usual path
    if (kMarks && key == kFixedBlank) return p;
    if (kMarks && key == kFixedWide) return put_number(p, v);
    if (key == 0) {
      *p = '0';
      return p + 1;
    }
    *p++ = '-';
    n = static_cast<uint64_t>(-key);
  }
  if constexpr (D == kAnyPlaces) return detail::put_fixed_digits(p, n, decimals);
  else return detail::put_fixed_words<D>(p, n);
}

// What put_fixed_key_kept keeps of a text it wrote: the upper block of eight digits of a value
// of at least 1e8 at its places, with its sign, and the length of the text up to the lower
// block. A column's value seldom leaves its block from one row to the next.
struct FixedUpperBlock {
  static const uint64_t kNone = uint64_t(1) << 62;   // no block kept: nothing is within 1e8 of it
  uint64_t base = kNone;   // the block's first value, bit 63 the sign
  uint8_t length = 0;      // of the sign and the block's digits
};

// put_fixed_key_places<D> into a text that holds what it wrote the last time with `kept`: a
// value within the same upper block (and sign) writes only the text from the lower block on.
template <int D, bool kMarks = true>
__attribute__((always_inline)) inline char *put_fixed_key_kept(char *p, int64_t key, double v, FixedUpperBlock &kept) {
  const uint64_t kBlock = 100000000;
  const uint64_t kKeys = 9000000000000000ULL;   // every key's magnitude is below; the marks' above
  const uint64_t negative = key < 0 ? 1 : 0;
  const uint64_t n = negative ? uint64_t(0) - static_cast<uint64_t>(key) : static_cast<uint64_t>(key);
  if (n - kBlock >= kKeys - kBlock) {   // below 1e8, or a mark
    kept.base = FixedUpperBlock::kNone;
    return put_fixed_key_places<D, kMarks>(p, key, v);
  }
  const uint64_t signed_n = n | negative << 63;
  if (signed_n - kept.base >= kBlock) {   // another block, or none kept
    const uint64_t high = n / kBlock;
    kept.base = high * kBlock | negative << 63;
    char *q = p;
    *q = '-';
    q += negative;
    const uint64_t word = detail::eight_digits(static_cast<uint32_t>(high));
    const int leading = __builtin_ctzll(word ^ detail::kZeroWord) >> 3;   // high >= 1: nonzero
    detail::put_word(q, word >> (8 * leading));
    kept.length = static_cast<uint8_t>(q - p + 8 - leading);
  }
  const uint64_t lower = (signed_n - kept.base);
  return detail::put_fixed_lower_block<D>(p + kept.length, detail::eight_digits(static_cast<uint32_t>(lower)));
}

// put_fixed's text from the key fixed_key gave for `v` and `decimals`. Inlined: a telemetry row
// makes a score of them. Needs kFixedRoom bytes at `p`.
__attribute__((always_inline)) inline char *put_fixed_key(char *p, int64_t key, double v, int decimals) {
  switch (decimals) {   // the places as a constant: each case is straight code
    case 0: return put_fixed_key_places<0>(p, key, v);
    case 1: return put_fixed_key_places<1>(p, key, v);
    case 2: return put_fixed_key_places<2>(p, key, v);
    case 3: return put_fixed_key_places<3>(p, key, v);
    case 4: return put_fixed_key_places<4>(p, key, v);
    case 5: return put_fixed_key_places<5>(p, key, v);
    case 6: return put_fixed_key_places<6>(p, key, v);
    case 7: return put_fixed_key_places<7>(p, key, v);
    case 8: return put_fixed_key_places<8>(p, key, v);
    default: return put_fixed_key_places<kAnyPlaces>(p, key, v, decimals);
  }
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

namespace detail {
// 10^0 to 10^22: the powers of ten a double holds exactly.
inline constexpr double kExactPowers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// a times 10^k, |k| <= 22, with one rounding: a multiply or a divide by an exact power.
inline double times_power10(double a, int k) { return k >= 0 ? a * kExactPowers10[k] : a / kExactPowers10[-k]; }
}  // namespace detail

namespace detail {
// The library's exact "%g" text, for the values put_six_digits leaves to it.
inline char *library_six_digits(char *p, double v) {
  return std::to_chars(p, p + kNumberChars, v, std::chars_format::general, 6).ptr;
}
}  // namespace detail

// The text of `v` with six significant digits as printf's "%g" writes it (std::to_chars, general
// format, precision 6): rounded to nearest with ties to even, trailing zeros and a bare point
// dropped, the exponent form below 1e-4 and from 1e6 up. A finite value from 1e-15 to 1e21 takes
// its six digits from one scaling by an exact power of ten, whose error is far below the 1e-7
// margin kept from a half: nearer a half than that, and outside that range, the library's exact
// conversion writes it. A report's plots write a score of thousands of them. Needs kNumberChars
// bytes at `p`, as put_number does.
inline char *put_six_digits(char *p, double v) {
  const double kSmallest = 1e-15, kLargest = 1e21;   // beyond: the scaling's power would not be exact
  const double kTieMargin = 1e-7;   // the scaled value's error stays below 1e-9
  const double a = std::fabs(v);
  if (!(a >= kSmallest && a < kLargest)) return detail::library_six_digits(p, v);
  // 10^e10 <= a < 10^(e10 + 1), give or take one, from the binary exponent
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>(bits >> 52) - 1023;
  int k = 5 - ((e2 * 78913) >> 18);   // scales a to six whole digits
  double s = detail::times_power10(a, k);
  // Whether s is below 1e5 or from 1e6 up decides the scale: near either bound both scales round
  // to the same six digits (1 and five zeros), so the scaling's error cannot change the text.
  if (s >= 1e6) s = detail::times_power10(a, --k);
  else if (s < 1e5) s = detail::times_power10(a, ++k);
  if (!(s >= 1e5 && s < 1e6)) return detail::library_six_digits(p, v);
  uint32_t n = static_cast<uint32_t>(s);   // its whole part: no call for a floor
  const double fraction = s - n;
  if (std::fabs(fraction - 0.5) < kTieMargin)
    return detail::library_six_digits(p, v);
  n += fraction > 0.5 ? 1 : 0;
  int exponent = 5 - k;
  if (n >= 1000000) {   // rounded up to the next power of ten
    n /= 10;
    ++exponent;
  }
  // six digit bytes, the first lowest, and how many up to the last nonzero one
  const uint64_t digits = detail::eight_digits(n) >> 16;
  const int shown = 8 - (__builtin_clzll(digits ^ (detail::kZeroWord >> 16)) >> 3);
  *p = '-';
  p += v < 0 ? 1 : 0;
  if (exponent >= -4 && exponent < 6) {
    if (exponent < 0) {   // 0.000ddd
      detail::put_word(p, detail::kZeroWord);
      p[1] = '.';
      p += 1 - exponent;
      detail::put_word(p, digits);
      return p + shown;
    }
    const int whole_digits = exponent + 1;
    detail::put_word(p, digits);   // the fraction's digits are moved one on below
    p += whole_digits;
    if (shown <= whole_digits) return p;
    *p = '.';
    detail::put_word(p + 1, digits >> (8 * whole_digits));
    return p + 1 + (shown - whole_digits);
  }
  *p++ = static_cast<char>(digits);
  if (shown > 1) {
    *p = '.';
    detail::put_word(p + 1, digits >> 8);
    p += shown;
  }
  *p++ = 'e';
  *p++ = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
  p[0] = static_cast<char>('0' + e / 10 % 10);
  p[1] = static_cast<char>('0' + e % 10);
  return p + 2;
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
