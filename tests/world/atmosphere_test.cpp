#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/world/atmosphere.h"

namespace {

const double kGasConstant = 6.02257e26 * 1.38066e-23 / 28.96;   // the simulator's, for air [J/(kg K)]

struct Row {
  double alt, temperature, pressure, density;   // geometric altitude [m]; K, Pa, kg/m^3
};

// Reference values of the 1976 standard atmosphere at geometric altitudes, one per layer.
const Row kTable[] = {
    {0.0, 288.15, 101325.0, 1.2250},    {5000.0, 255.68, 54048.0, 0.73643},
    {11000.0, 216.77, 22700.0, 0.36480}, {20000.0, 216.65, 5529.3, 0.088910},
    {32000.0, 228.49, 889.06, 0.013555}, {50000.0, 270.65, 79.779, 1.0269e-3},
    {80000.0, 198.64, 1.0524, 1.8458e-5},
};

TEST(Atmosphere, MatchesTheStandardTableInEveryLayer) {
  for (const Row &r : kTable) {
    SCOPED_TRACE(r.alt);
    const sim::AirState a = sim::atmosphere(r.alt);
    EXPECT_NEAR(a.temperature, r.temperature, 0.01 + 1e-4 * r.temperature);
    EXPECT_NEAR(a.pressure, r.pressure, 2e-3 * r.pressure);
    EXPECT_NEAR(a.density, r.density, 2e-3 * r.density);
    EXPECT_NEAR(a.speed_of_sound, std::sqrt(1.4 * kGasConstant * a.temperature), 1e-9);
  }
  EXPECT_NEAR(sim::atmosphere(0.0).speed_of_sound, 340.33, 0.01);
}

// The simulator's own formula below 11 km: geopotential altitude over a 6369 km radius, the
// density from the sea-level number density, the pressure from the density.
TEST(Atmosphere, FollowsTheSimulatorsFormulaInTheLowestLayer) {
  for (double alt : {0.0, 500.0, 1316.0, 5000.0, 10000.0}) {
    SCOPED_TRACE(alt);
    const double z = alt / 1000.0;
    const double h = z * 6369.0 / (z + 6369.0);
    const double t = 288.15 - 6.5 * h;
    const double rho = 2.547e19 * (288.15 / t) * std::pow(288.15 / t, 34.163195 / -6.5) * 28.96e3 / 6.02257e23;
    const sim::AirState a = sim::atmosphere(alt);
    EXPECT_NEAR(a.temperature, t, 1e-9);
    EXPECT_NEAR(a.density, rho, 1e-12 * rho);
    EXPECT_NEAR(a.pressure, rho * kGasConstant * t, 1e-9 * a.pressure);
  }
}

TEST(Atmosphere, IsContinuousAtLayerBoundaries) {
  // geometric altitudes of the geopotential layer bases
  for (double h : {11000.0, 20000.0, 32000.0, 47000.0, 51000.0, 71000.0}) {
    const double z = 6356766.0 * h / (6356766.0 - h);
    EXPECT_NEAR(sim::atmosphere(z - 1e-3).pressure, sim::atmosphere(z + 1e-3).pressure,
                1e-5 * sim::atmosphere(z).pressure)
        << h;
  }
}

TEST(Atmosphere, VacuumAtAndAboveTheTopWithFiniteSpeedOfSound) {
  for (double alt : {86000.0, 200000.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    const sim::AirState a = sim::atmosphere(alt);
    EXPECT_EQ(a.density, 0.0) << alt;
    EXPECT_EQ(a.pressure, 0.0) << alt;
    EXPECT_GT(a.speed_of_sound, 250.0) << alt;
  }
  EXPECT_GT(sim::atmosphere(85999.0).density, 0.0);
  EXPECT_GT(sim::atmosphere(-1e9).density, 1.225);   // below the surface: still defined, denser
}

}  // namespace
