// One flight of TavrinClean flown the same way in the simulator's Linux port: landed on Earth at 12.5 41.9,
// full (48 t), engine start at 1 s, hover level 0.6 from 55 s, 0.1 s steps. The host must stay close to the
// figures the port gave.
#include <cmath>

#include "sim/scenario/flight_plan.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/setup.h"
#include "tests/support/host_fixture.h"

namespace test {
namespace {

struct Sample {
  double t;          // [s]
  double altitude;   // [m]
  double airspeed;   // [m/s]
};

// What the port recorded.
const double kPortRestAltitude = 1.382;   // [m]
const Sample kPort[] = {{70.0, 234.6, 36.5}, {80.0, 549.3, 63.7}};

class ReferenceFlightTest : public HostTest {};

TEST_F(ReferenceFlightTest, CleanTakeOffMatchesTheSimulator) {
  sim::WorldSettings s = world_settings();
  s.frame_rate = 10.0;   // 0.1 s steps at time acceleration 1
  world.reset();
  world = std::make_unique<sim::World>(s);
  const auto scn = sim::scenario::parse_scenario(
      "BEGIN_SHIPS\nTavrin:TavrinClean\n  STATUS Landed Earth\n  POS 12.5 41.9\n  HEADING 0\n  PRPLEVEL 0:1\nEND\nEND_SHIPS\n",
      "reference.scn");
  sim::scenario::populate(*world, scn);
  sim::Vessel &v = *world->find_vessel("Tavrin");
  EXPECT_NEAR(sim::altitude(v), kPortRestAltitude, 0.1);

  bool started = false, hovering = false;
  size_t next = 0;
  while (next < std::size(kPort)) {
    if (!started && world->simt >= 1.0 - 1e-9) started = world->key_event(OAPI_KEY_G, true) == 1;
    if (!hovering && world->simt >= 55.0 - 1e-9) {
      sim::scenario::set_hover_level(v, 0.6);
      hovering = true;
    }
    world->step();
    if (world->simt >= kPort[next].t - 1e-9) {
      const Sample &p = kPort[next++];
      SCOPED_TRACE(::testing::Message() << "t = " << p.t << " s");
      EXPECT_NEAR(sim::altitude(v), p.altitude, 0.10 * p.altitude);
      EXPECT_NEAR(sim::airspeed(v), p.airspeed, 0.15 * p.airspeed);
    }
  }
  EXPECT_TRUE(started);
}

}  // namespace
}  // namespace test
