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
