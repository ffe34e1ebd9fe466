// The airfoils' coefficient functions, called the way the host calls them: through the function
// pointers the vessel handed to CreateAirfoil.
#include <cmath>
#include <limits>

#include "tests/support/host_fixture.h"

namespace {

const double kDeg = M_PI / 180.0;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Coeffs {
  double cl, cm, cd;
};

class CoefficientTest : public test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sim::Vessel *v = create("TavrinClean");
    // A failed assertion in SetUp keeps the test body from running, so no test gets to call a null
    // function pointer.
    ASSERT_EQ(v->airfoils.size(), 2u);
    vertical_ = v->airfoils[0].cf;
    horizontal_ = v->airfoils[1].cf;
  }
  static Coeffs call(AirfoilCoeffFunc f, double angle, double mach = 0.3, double re = 1e7) {
    // The outputs start at -1 so that one the function leaves unwritten shows up as a wrong value
    // instead of as a plausible zero.
    Coeffs c{-1, -1, -1};
    f(angle, mach, re, &c.cl, &c.cm, &c.cd);
    return c;
  }
  AirfoilCoeffFunc vertical_ = nullptr, horizontal_ = nullptr;
};

// The usual induced drag formula, cl^2 / (pi * aspect * e), with e = 0.6. For cl = 0.417 and
// aspect 2.266 it gives about 0.0407, so the vertical airfoil's total drag there is about 0.1007.
double induced(double cl, double aspect) { return cl * cl / (M_PI * aspect * 0.6); }

TEST_F(CoefficientTest, VerticalAtTableAnglesAndBetween) {
  // Table points are 15 deg apart with straight lines between them: at 5 deg, cl = -0.02 + (0.6355
  // + 0.02) / 3 = 0.1985. At 190 deg the position is 370 / 15 = 24.67, which is 1.67 steps past
  // the start of the last interval at 23, so cl = -0.1 + 0.2 * 1.67 = 0.233.
  struct Case {
    double deg, cl, cm;
  } cases[] = {
      {0, -0.02, 0.0012},  {10, 0.417, 0.0004},  {5, 0.1985, 0.0008}, {15, 0.6355, 0.0},
      {-15, -0.5, 0.0025}, {-45, -0.38, 0.002},  {30, 0.63, -0.0012}, {37.5, 0.545, -0.00095},
      {90, 0.0, 0.0},      {165, -0.1, 0.0},     {180, 0.1, 0.0},     {-180, 0.1, 0.0},
      {-172.5, 0.135, 0.0}, {172.5, 0.0, 0.0},
      // just beyond the ends the end intervals extrapolate
      {190, -0.1 + 0.2 * (370.0 / 15 - 23), 0.0}, {-190, 0.1 - 0.07 * (10.0 / 15), 0.0},
  };
  for (const Case &c : cases) {
    const Coeffs r = call(vertical_, c.deg * kDeg);
    EXPECT_NEAR(r.cl, c.cl, 1e-12) << c.deg << " deg";
    EXPECT_NEAR(r.cm, c.cm, 1e-12) << c.deg << " deg";
    EXPECT_NEAR(r.cd, induced(r.cl, 2.266) + 0.06, 1e-12) << c.deg << " deg";
  }
}

TEST_F(CoefficientTest, HorizontalAtTableAnglesAndBetween) {
  // The points here are 22.5 deg apart, so 10 deg gives 0.2 * 10 / 22.5 = 0.089. Past 180 deg the
  // last slope carries on, and 200 deg gives 0.178.
  struct Case {
    double deg, cl;
  } cases[] = {
      {0, 0.0},    {10, 0.2 * 10 / 22.5}, {45, 0.3},   {-45, -0.3}, {90, 0.0}, {22.5, 0.2},
      {-135, 0.3}, {157.5, -0.2},         {180, 0.0},  {-180, 0.0}, {100, -0.2 * 10 / 22.5},
      {200, 0.2 * 20 / 22.5},  {-200, -0.2 * 20 / 22.5},
  };
  for (const Case &c : cases) {
    const Coeffs r = call(horizontal_, c.deg * kDeg);
    EXPECT_NEAR(r.cl, c.cl, 1e-12) << c.deg << " deg";
    EXPECT_EQ(r.cm, 0.0) << c.deg << " deg";
    EXPECT_NEAR(r.cd, induced(r.cl, 1.5) + 0.02, 1e-12) << c.deg << " deg";
  }
}

TEST_F(CoefficientTest, DragIsProfileDragAtZeroLiftAndNeverBelow) {
  EXPECT_NEAR(call(vertical_, 90 * kDeg).cd, 0.06, 1e-12);
  EXPECT_NEAR(call(horizontal_, 0.0).cd, 0.02, 1e-12);
  // 2.5 is exact in binary, so the sum reaches 180 without drift and the end point is tested too.
  for (double deg = -180; deg <= 180; deg += 2.5) {
    EXPECT_GE(call(vertical_, deg * kDeg).cd, 0.06) << deg;
    EXPECT_GE(call(horizontal_, deg * kDeg).cd, 0.02) << deg;
  }
}

TEST_F(CoefficientTest, MachAndReynoldsChangeNothing) {
  for (AirfoilCoeffFunc f : {vertical_, horizontal_}) {
    for (double deg : {-120.0, -7.0, 0.0, 12.0, 63.0}) {
      const Coeffs a = call(f, deg * kDeg, 0.0, 0.0);
      const Coeffs b = call(f, deg * kDeg, 2.5, 3e8);
      EXPECT_EQ(a.cl, b.cl);
      EXPECT_EQ(a.cm, b.cm);
      EXPECT_EQ(a.cd, b.cd);
    }
  }
}

// Beyond the table's ends the end intervals extrapolate: the slope of the last interval
// (vertical -0.1 -> 0.1 per 15 deg) above, of the first (0.1 -> 0.17) below. The position is
// clamped as a double before it becomes an index, so nothing here reads outside the tables.
TEST_F(CoefficientTest, ExtremeAnglesGiveDefinedResults) {
  const double step = 15 * kDeg;
  const Coeffs hi = call(vertical_, 1e300);
  // Dividing by the position in table steps leaves only the slope, as the constant part is
  // negligible at this size.
  EXPECT_NEAR(hi.cl / ((1e300 + M_PI) / step), 0.2, 1e-9) << "last interval's slope";
  const Coeffs lo = call(vertical_, -1e300);
  EXPECT_NEAR(lo.cl / ((-1e300 + M_PI) / step), 0.07, 1e-9) << "first interval's slope";

  // Both end slopes are positive in both tables, so an infinite angle gives an infinite lift of
  // the same sign.
  EXPECT_EQ(call(vertical_, kInf).cl, kInf);
  EXPECT_EQ(call(vertical_, -kInf).cl, -kInf);
  EXPECT_EQ(call(horizontal_, kInf).cl, kInf);
  EXPECT_EQ(call(horizontal_, -kInf).cl, -kInf);
  // The square of cl overflows to infinity at 1e300, which still passes; a NaN drag would fail,
  // since a comparison with NaN is false.
  for (double angle : {kInf, -kInf, 1e300, -1e300}) {
    EXPECT_GE(call(horizontal_, angle).cd, 0.02) << angle;
    EXPECT_GE(call(vertical_, angle).cd, 0.06) << angle;
  }
  for (double angle : {kInf, -kInf, kNaN, 1e300}) EXPECT_EQ(call(horizontal_, angle).cm, 0.0) << angle;
  const Coeffs n = call(vertical_, kNaN);
  // NaN is not equal even to itself, so isnan is needed here in place of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(n.cl) && std::isnan(n.cm) && std::isnan(n.cd)) << "NaN in, NaN out";
  EXPECT_TRUE(std::isnan(call(horizontal_, kNaN).cl));
}

}  // namespace
