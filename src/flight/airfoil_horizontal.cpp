// Coefficients of the horizontal-lift airfoil over the sideslip angle.
#include "flight/airfoil_coefficients.h"
#include "flight/airfoil_table.h"
#include "host/orbiter_api.h"

namespace {

const int kLastInterval = 15;           // 17 entries, -180 .. 180 deg
const double kStep = 22.5;              // table step [deg]
const double kAspectRatio = 1.5;        // as given to the airfoil
const double kSpanEfficiency = 0.6;
const double kProfileDrag = 0.02;

const double cl_horizontal[kLastInterval + 2] = {
    0.0, 0.2, 0.3, 0.2, 0.0, -0.2, -0.3, -0.2, 0.0, 0.2, 0.3, 0.2, 0.0, -0.2, -0.3, -0.2, 0.0};

}  // namespace

void airfoil_coeffs_horizontal(double beta, double, double, double *cl, double *cm, double *cd) {
  // computed on the first call and kept, so a call multiplies and never divides
  static const double step = kStep * airfoil::kDegree;   // [rad]
  static const double per_step = 1.0 / step;             // [1/rad]

  const airfoil::Interval at = airfoil::interval_at((beta + airfoil::kAngleOffset) * per_step, kLastInterval);
  const int i = at.index;
  const double lift = cl_horizontal[i] + (cl_horizontal[i + 1] - cl_horizontal[i]) * at.fraction;
  const double drag = oapiGetInducedDrag(lift, kAspectRatio, kSpanEfficiency) + kProfileDrag;
  *cl = lift;
  *cm = 0.0;
  *cd = drag;
}
