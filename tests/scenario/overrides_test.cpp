// Command-line overrides of a scenario's initial state: what they change, and what they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario/overrides.h"

namespace {

using sim::scenario::apply_overrides;
using sim::scenario::OverrideError;
using sim::scenario::parse_override;

// Applies "<vessel>.<field>=<value>" texts to a freshly parsed scenario and checks the ship fields
// that result, or the message of the refusal. The three ships cover the starting states that
// matter to the rules: one landed with a propellant level, one in flight placed by POS and ALT,
// and one in flight placed by RPOS. The second has a dot in its name, so the field has to be split
// off at the last dot before the '='.
const char *const kShips =
    "BEGIN_SHIPS\n"
    "Tavrin:TavrinClean\n  STATUS Landed Earth\n  POS 12.5 41.9\n  HEADING 10\n  PRPLEVEL 0:0.5\nEND\n"
    "Cruiser.2:TavrinClean\n  STATUS Orbiting Earth\n  POS 12.5 42\n  ALT 300\n  RVEL 0 0 -10\nEND\n"
    "Far:TavrinClean\n  STATUS Orbiting Earth\n  RPOS 0 0 6400000\nEND\n"
    "END_SHIPS\n";

// Parses the texts first and applies them as one batch, because some overrides depend on others,
// such as an airspeed on a landed ship that also needs an altitude. Errors from either stage reach
// the caller.
sim::scenario::Scenario with(const std::vector<std::string> &sets) {
  auto s = sim::scenario::parse_scenario(kShips, "o.scn");
  std::vector<sim::scenario::Override> overrides;
  for (const auto &text : sets) overrides.push_back(parse_override(text));
  apply_overrides(s, overrides);
  return s;
}

TEST(Overrides, ChangeTheInitialStateOfTheNamedShipOnly) {
  // The airspeed stands before the altitude on purpose: alone it would be refused for a landed
  // ship. Tavrin has no velocity of its own and gets 25 along z, while Cruiser.2 keeps its
  // direction and changes length, from (0, 0, -10) to (0, 0, -30).
  const auto s = with({"Tavrin.airspeed=25", "Tavrin.fuel=0.25", "Tavrin.altitude=120", "Tavrin.heading=270",
                       "Cruiser.2.airspeed=30"});
  const auto &t = s.ships[0];
  EXPECT_DOUBLE_EQ(t.fuel, 0.25);
  EXPECT_TRUE(t.prplevel.empty()) << "one fill for every resource";
  EXPECT_FALSE(t.landed) << "an altitude above 0 puts a landed ship in flight";
  EXPECT_TRUE(t.has_alt);
  EXPECT_DOUBLE_EQ(t.alt, 120);
  EXPECT_DOUBLE_EQ(t.heading, 270);
  EXPECT_DOUBLE_EQ(t.lng, 12.5) << "over its own POS";
  EXPECT_EQ(t.rvel, sim::Vec3(0, 0, 25)) << "the airspeed applies after the altitude, whatever the order given";
  const auto &c = s.ships[1];
  EXPECT_EQ(c.rvel, sim::Vec3(0, 0, -30)) << "along the velocity it had";
  EXPECT_DOUBLE_EQ(c.alt, 300);
  // A negative fuel marks a fill that was not given.
  EXPECT_LT(s.ships[2].fuel, 0) << "untouched";
}

TEST(Overrides, AltitudeZeroLandsAShipInFlight) {
  const auto s = with({"Cruiser.2.altitude=0"});
  EXPECT_TRUE(s.ships[1].landed);
  EXPECT_EQ(s.ships[1].rvel, sim::Vec3::Zero());
}

TEST(Overrides, EveryShipLineCanBeSetByItsKey) {
  // Keys are matched whatever their case, and commas stand where a scenario line has spaces.
  // Setting the status to Orbiting works for Tavrin because alt comes with it; on its own it is
  // refused.
  const auto s = with({"Tavrin.pos=1.5,-2.25", "Tavrin.ATTITUDE=5,-3", "Tavrin.vrot=1,2,3", "Tavrin.prplevel=0:0.75",
                       "Tavrin.status=Orbiting", "Tavrin.alt=50", "Far.rpos=1,2,6400000", "Far.rvel=0,5,0",
                       "Far.arot=10,20,30", "Cruiser.2.Status=Landed"});
  const auto &t = s.ships[0];
  EXPECT_DOUBLE_EQ(t.lng, 1.5);
  EXPECT_DOUBLE_EQ(t.lat, -2.25);
  EXPECT_DOUBLE_EQ(t.pitch, 5);
  EXPECT_DOUBLE_EQ(t.bank, -3);
  EXPECT_EQ(t.vrot, sim::Vec3(1, 2, 3));
  EXPECT_EQ(t.prplevel.back(), (std::pair<int, double>(0, 0.75)));
  EXPECT_FALSE(t.landed);
  EXPECT_TRUE(t.has_alt);
  EXPECT_DOUBLE_EQ(t.alt, 50);
  const auto &f = s.ships[2];
  EXPECT_EQ(f.rpos, sim::Vec3(1, 2, 6400000));
  EXPECT_EQ(f.rvel, sim::Vec3(0, 5, 0));
  EXPECT_EQ(f.arot, sim::Vec3(10, 20, 30));
  EXPECT_TRUE(s.ships[1].landed);
  EXPECT_TRUE(s.warnings.empty());
}

// One override that must fail, with a part of the message it must give.
struct Refused {
  const char *text;
  const char *message;
};

TEST(Overrides, RefuseWhatDoesNotReadOrDoesNotFit) {
  // Each text is applied alone to fresh ships, so nothing set by one case can satisfy or upset
  // another.
  for (const Refused &r : {
           Refused{"Tavrin.fuel", "expected <vessel>.<field>=<value>"},
           Refused{"fuel=1", "expected <vessel>.<field>=<value>"},
           Refused{".fuel=1", "expected <vessel>.<field>=<value>"},
           Refused{"Tavrin.fule=1", "unknown field 'fule' (did you mean 'fuel'?)"},
           Refused{"Tavrin.fuel=half", "expected a number after '=', got 'half'"},
           Refused{"Tavrin.fuel=nan", "expected a number"},
           Refused{"Tavrin.fuel=1.5", "fuel is a fill between 0 and 1"},
           Refused{"Tavrin.altitude=-1", "an altitude of 0 m or more"},
           Refused{"Tavrin.airspeed=20", "starts landed; give it an altitude too (--set Tavrin.altitude=<m>)"},
           Refused{"Cruiser.2.airspeed=-3", "an airspeed of 0 m/s or more"},
           Refused{"Far.heading=90", "ship 'Far' is placed by RPOS"},
           Refused{"Nobody.fuel=1", "the scenario has no ship 'Nobody' (ships: Tavrin, Cruiser.2, Far)"},
           Refused{"Tavrin.attitud=1,2", "unknown field 'attitud' (did you mean 'attitude'?)"},
           Refused{"Tavrin.pos=1", "POS <longitude> <latitude> in degrees"},
           Refused{"Tavrin.pos=1,95", "latitude must lie within -90 .. 90 degrees"},
           Refused{"Tavrin.rvel=", "expected a value after '='"},
           Refused{"Tavrin.status=Hovering", "expected 'STATUS Landed <body>' or 'STATUS Orbiting <body>'"},
           Refused{"Tavrin.status=Orbiting", "in free flight needs rpos, or alt (or altitude) over its pos"},
           Refused{"Tavrin.prplevel=0:2", "fill"},
       }) {
    try {
      with({r.text});
      // Does not leave the test, unlike FAIL(), so the remaining cases still run.
      ADD_FAILURE() << r.text << ": accepted";
    } catch (const OverrideError &e) {
      EXPECT_NE(std::string(e.what()).find(std::string("--set ") + r.text + ": "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
