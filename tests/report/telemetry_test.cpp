// The telemetry row's columns worked out from the vessel's state.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/report/telemetry.h"
#include "tests/support/temp_dir.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

// east_m is measured along the surface from the start, the short way round: a vessel that crosses
// the date line is a little west or east, not almost a whole turn away.
TEST_F(FlightTest, EastOfTheStartIsTheShortWayRoundAcrossTheDateLine) {
  sim::Vessel &v = *store("s");
  const double lat = 0.5;
  const double east_scale = world->planet.radius * std::cos(lat);
  const struct {
    double from, to;   // longitudes [rad]
    double east;       // [rad of longitude]
  } cases[] = {{3.1, -3.1, 2 * M_PI - 6.2}, {-3.1, 3.1, 6.2 - 2 * M_PI}, {0.2, -0.3, -0.5}, {1.0, 3.0, 2.0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.from);
    TempDir dir;
    sim::place_in_flight(v, c.from, lat, 1000.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
    sim::report::Telemetry t(v, dir.path() + "/t.csv");
    t.sample(*world, v, {});
    sim::place_in_flight(v, c.to, lat, 1000.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
    t.sample(*world, v, {});
    const auto rows = t.kept().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[1][t.column("east_m")], c.east * east_scale, 1e-3);
    EXPECT_NEAR(rows[0][t.column("east_m")], 0.0, 1e-9);
  }
}

}  // namespace
}  // namespace test
