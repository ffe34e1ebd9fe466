// Coefficients of the vertical-lift airfoil over the angle of attack.
#include "flight/airfoil_coefficients.h"
#include "flight/airfoil_table.h"
#include "host/orbiter_api.h"

namespace {

const int kLastInterval = 23;           // 25 entries, -180 .. 180 deg
const double kStep = 15.0;              // table step [deg]
const double kAspectRatio = 2.266;      // as given to the airfoil
const double kSpanEfficiency = 0.6;
const double kProfileDrag = 0.06;

const double cl_vertical[kLastInterval + 2] = {
    0.1,  0.17,   0.2,  0.2,  0.17, 0.1,   0.0,   -0.11, -0.24, -0.38, -0.5, -0.5, -0.02,
    0.6355, 0.63, 0.46, 0.28, 0.13, 0.0,  -0.16, -0.26, -0.29, -0.24, -0.1, 0.1};
const double cm_vertical[kLastInterval + 2] = {
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.002, 0.004, 0.0025, 0.0012,
    0.0, -0.0012, -0.0007, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

}  // namespace

void airfoil_coeffs_vertical(double aoa, double, double, double *cl, double *cm, double *cd) {
  // computed on the first call and kept, so a call multiplies and never divides
  static const double step = kStep * airfoil::kDegree;   // [rad]
  static const double per_step = 1.0 / step;             // [1/rad]

  const airfoil::Interval at = airfoil::interval_at((aoa + airfoil::kAngleOffset) * per_step, kLastInterval);
  const int i = at.index;
  const double lift = cl_vertical[i] + (cl_vertical[i + 1] - cl_vertical[i]) * at.fraction;
  const double moment = cm_vertical[i] + (cm_vertical[i + 1] - cm_vertical[i]) * at.fraction;
  const double drag = oapiGetInducedDrag(lift, kAspectRatio, kSpanEfficiency) + kProfileDrag;
  *cl = lift;
  *cm = moment;
  *cd = drag;
}
