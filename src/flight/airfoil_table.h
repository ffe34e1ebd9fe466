// Position in a lift table over the full circle of angles, shared by both airfoils.
#pragma once

namespace airfoil {

const double kAngleOffset = 3.14159265358979;        // shifts -pi..pi onto 0..2pi [rad]
const double kDegree = 3.14159265358979 / 180.0;     // [rad/deg]

struct Interval {
  int index;        // first table entry of the interval
  double fraction;  // position within it; beyond the table's ends it extrapolates
};

// The interval holding table position `a` (in table steps): its integer part, clamped to
// 0 .. last. The clamp is made while the value is still a double, so an infinite, huge or NaN
// position never becomes an out-of-range integer; the fraction is measured from the clamped
// index and left unclamped.
inline Interval interval_at(double a, int last) {
  double i = 0.0;                                    // below 1, and NaN
  if (a >= last) {
    i = last;
  } else if (a >= 1.0) {
    i = static_cast<double>(static_cast<int>(a));    // truncation
  }
  return {static_cast<int>(i), a - i};
}

}  // namespace airfoil
