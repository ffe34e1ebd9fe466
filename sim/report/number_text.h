// Numbers as text for the run's files: the shortest text that reads back to the same double, in
// the C locale whatever the process's locale is. NaN and infinities become empty text: a cell
// without a value.
#pragma once

#include <charconv>
#include <cmath>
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

inline void append_number(std::string &out, double v) {
  char buf[kNumberChars];
  out.append(buf, put_number(buf, v));
}

// `v` rounded to a multiple of `step` and written shortest: times on a 1/60 s grid read
// 0.05 and 1, not 0.049999999999999996 or 0.9999999999999999.
inline double round_to(double v, double step) {
  if (!(step > 0) || !std::isfinite(v)) return v;
  const double n = std::nearbyint(v / step);
  const double r = n * step;
  // n * step itself may land one ulp off the shortest decimal; a decimal with few digits wins
  char buf[kNumberChars];
  for (int digits = 1; digits <= 15; ++digits) {
    const auto res = std::to_chars(buf, buf + kNumberChars, r, std::chars_format::general, digits);
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    if (std::nearbyint(back / step) == n && std::fabs(back - r) <= 1e-9 * std::max(1.0, std::fabs(r))) return back;
  }
  return r;
}

}  // namespace report
}  // namespace sim
