// The screen fits 80x24 whatever the values, shows the state it is given, and picks the events
// a pilot wants to see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/cli/fly/panel.h"
#include "tests/support/host_fixture.h"

namespace {

using nlohmann::json;
using sim::fly::Snapshot;

// Snapshots filled by hand go through panel_lines, and this helper looks for the expected text in
// the lines that come back. It matches inside one line at a time, so a text broken across two
// lines counts as missing. Events take another path: event_line turns one JSON event into a text
// or an empty string, and last_events picks the newest texts from a log. One fixture test fills a
// snapshot from a hosted vessel through take_snapshot instead.
bool shows(const std::vector<std::string> &lines, const std::string &text) {
  for (const auto &l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Values chosen to be too long, too large or out of range for their places, so a field printed
// without a limit would push its line past the screen width or add rows.
Snapshot extreme() {
  Snapshot s;
  s.vessel = std::string(60, 'V');
  s.class_name = "TavrinTanks";
  s.simt = 3599999.9;
  s.time_accel = 100000;
  s.paused = true;
  s.altitude = -123456789.0;
  s.vspeed = -99999.9;
  s.airspeed = 1e9;
  s.heading = 359.9;
  s.pitch = -90;
  s.bank = 180;
  s.hover_level = 1.5;   // beyond the bar
  s.thrust_limit = 1e12;
  // Each pair is mass and capacity. The tank {1, 0} has no capacity, so its percentage cannot come
  // from a plain division.
  s.propellant = {{33000, 33000}, {8000, 16000}, {1, 0}, {5, 10}, {6, 10}};
  s.stores_carried = 8;
  s.stores_released = 123;
  s.navmode[0] = s.navmode[1] = s.navmode[2] = true;
  for (int i = 0; i < 20; ++i) s.events.push_back(std::string(100, 'e'));
  s.status = std::string(200, 's');
  return s;
}

TEST(Panel, FitsTheScreenWhateverTheValues) {
  // The default snapshot covers the other end, where nothing has been filled in.
  for (const Snapshot &s : {Snapshot{}, extreme()}) {
    const auto lines = sim::fly::panel_lines(s);
    ASSERT_EQ(lines.size(), static_cast<size_t>(sim::fly::kScreenRows));
    // Strictly less: on 80 columns a line has at most 79 characters, which keeps the last column
    // free, where a terminal may wrap.
    for (const auto &l : lines) EXPECT_LT(l.size(), static_cast<size_t>(sim::fly::kScreenColumns)) << l;
    EXPECT_TRUE(shows(lines, "-- Keys")) << "the key map is always on the screen";
    EXPECT_TRUE(shows(lines, "q or Ctrl-C  quit"));
  }
}

TEST(Panel, ShowsTheFlightRotorAndModes) {
  Snapshot s;
  s.vessel = "Tavrin";
  s.class_name = "TavrinArmed";
  // 87.25 is exact in binary, and the tie rounds to the even digit, giving 87.2; 123.45 is stored
  // slightly above its decimal value and gives 123.5.
  s.simt = 87.25;
  s.time_accel = 10;
  s.altitude = 123.45;
  s.vspeed = 2.5;
  s.engine_on = true;
  s.at_speed_indicator = 1.0;
  // The bar has 20 places, so 0.65 fills 13 of them.
  s.hover_level = 0.65;
  s.thrust_limit = 750000;
  // 30483 of 33000 is 92.4 %, shown as 92%.
  s.propellant = {{30483, 33000}};
  s.stores_carried = 7;
  s.stores_released = 1;
  s.navmode[2] = true;
  s.input[0] = -1;
  const auto lines = sim::fly::panel_lines(s);
  for (const char *want :
       {"Tavrin (TavrinArmed)", "t      87.2 s", "x10", "altitude        123.5 m", "vert. speed      +2.5 m/s",
        "engine  ON    rotor AT SPEED", "hover   0.650 [#############.......]", "limit     750 kN",
        "fuel 0    30483 kg   92%", "stores  7 carried, 1 released", "[HOLDALT]", "pitch -1", "airborne"})
    EXPECT_TRUE(shows(lines, want)) << want;
  EXPECT_FALSE(shows(lines, "[KILLROT]"));
}

// The light alone does not decide the text: at 1.0 with the engine off the rotor is running down.
// The spool value is left unset here; where another test sets it, a percentage and a time are
// expected instead.
TEST(Panel, RotorStateFollowsTheEngineAndTheAtSpeedLight) {
  const struct {
    bool engine;
    double light;
    const char *want;
  } cases[] = {
      {true, 1.0, "AT SPEED"}, {true, 0.3, "spooling up"}, {false, 1.0, "running down"}, {false, 0.3, "stopped"}};
  for (const auto &c : cases) {
    Snapshot s;
    s.engine_on = c.engine;
    s.at_speed_indicator = c.light;
    EXPECT_TRUE(shows(sim::fly::panel_lines(s), std::string("rotor ") + c.want)) << c.want;
  }
}

// Times take eight columns with one decimal. Key releases, sound stops and vessels not created by
// the module give no line. A time acceleration event from another vessel is shown without a name,
// while another vessel's engine stop carries one.
TEST(Panel, EventsWorthShowing) {
  const struct {
    json event;
    std::string want;   // empty: not shown
  } cases[] = {
      {{{"t_s", 1.0}, {"type", "key"}, {"vessel", "Tavrin"}, {"key", "G"}, {"down", true}, {"consumed", 1}},
       "     1.0  key G consumed"},
      {{{"t_s", 2.0}, {"type", "key"}, {"vessel", "Tavrin"}, {"key", "K"}, {"down", true}, {"consumed", 0}},
       "     2.0  key K not consumed"},
      {{{"t_s", 2.0}, {"type", "key"}, {"vessel", "Tavrin"}, {"key", "K"}, {"down", false}, {"consumed", 0}}, ""},
      {{{"t_s", 151.5}, {"type", "vessel_created"}, {"vessel", "Stryvel-Hellfire1"},
        {"class", "Ombrel\\Stryvel-Hellfire1"}, {"by_module", true}},
       "   151.5  released Stryvel-Hellfire1 (Ombrel\\Stryvel-Hellfire1)"},
      {{{"t_s", 0.0}, {"type", "vessel_created"}, {"vessel", "Tavrin"}, {"by_module", false}}, ""},
      {{{"t_s", 3.0}, {"type", "sound"}, {"vessel", "Tavrin"}, {"what", "play"},
        {"file", "Sound\\Vessel\\Stryvel-Start.wav"}},
       "     3.0  sound started Stryvel-Start.wav"},
      {{{"t_s", 3.0}, {"type", "sound"}, {"what", "stop"}, {"file", "x.wav"}}, ""},
      {{{"t_s", 0.0}, {"type", "time_accel"}, {"vessel", "Other"}, {"from", 1.0}, {"to", 10.0}},
       "     0.0  time acceleration x1 -> x10"},
      {{{"t_s", 0.0}, {"type", "mesh_list"}, {"vessel", "Tavrin"}, {"count", 3}}, ""},
      {{{"t_s", 0.0}, {"type", "plan"}, {"vessel", "Tavrin"}, {"action", "AT 0 KEY G"}}, ""},
      {{{"t_s", 412.5}, {"type", "envelope_limit_entered"}, {"vessel", "Tavrin"}},
       "   412.5  ENVELOPE LIMIT entered"},
      {{{"t_s", 88.0}, {"type", "lift_off"}, {"vessel", "Tavrin"}}, "    88.0  lift-off"},
      // another vessel's event says whose it is
      {{{"t_s", 47.7}, {"type", "engine_stop"}, {"vessel", "Stryvel-Hellfire1"}},
       "    47.7  engine stopped: Stryvel-Hellfire1"},
  };
  std::vector<json> log;
  std::vector<std::string> shown;
  for (const auto &c : cases) {
    EXPECT_EQ(sim::fly::event_line(c.event, "Tavrin"), c.want) << c.event.dump();
    log.push_back(c.event);
    if (!c.want.empty()) shown.push_back(c.want);
  }
  // The iterator arithmetic needs at least three rows with a text; the table has eight. The last
  // three are the envelope limit, the lift-off and the engine stop.
  const auto last = sim::fly::last_events(log, 3, "Tavrin");
  EXPECT_EQ(last, std::vector<std::string>(shown.end() - 3, shown.end())) << "the newest three, oldest first";
}

// Adds nothing to HostTest; it only gives these tests a suite name of their own beside the plain
// Panel tests.
class PanelSnapshotTest : public test::HostTest {};

TEST_F(PanelSnapshotTest, CountsStoresByTheirMeshesAndReadsTheVessel) {
  sim::Vessel *v = create("TavrinArmed");
  world->time_accel = 10;
  const auto s = sim::fly::take_snapshot(*world, *v, {"Ombrel\\Stryvel-Hellfire1", "Ombrel\\Stryvel-Hellfire8"}, false);
  EXPECT_EQ(s.vessel, "Tavrin");
  EXPECT_EQ(s.class_name, "TavrinArmed");
  EXPECT_EQ(s.stores_carried, 2) << "the meshes of the two store classes given";
  EXPECT_FALSE(s.engine_on) << "no rotor limit and no engine sound";
  EXPECT_TRUE(s.contact);
  EXPECT_EQ(s.time_accel, 10);
  ASSERT_FALSE(s.propellant.empty());
  // The capacity is what the panel's percentage is measured against, so it has to be positive for
  // a real tank.
  EXPECT_GT(s.propellant[0].second, 0);
}

TEST(Panel, TheSpoolAndTheWarningsAboveTheEvents) {
  Snapshot s;
  s.engine_on = true;
  s.spool = 0.43;
  s.spool_seconds = 4.72;
  s.contact = true;
  s.airspeed = 54.2;
  // The sign is dropped in the warning, which says "down" instead: -6.5 reads as 6.5 m/s down.
  s.impact_vspeed = -6.5;
  s.impact_at = 12.25;
  s.notice = "key J consumed, nothing changed: no stores left";
  for (int i = 0; i < 7; ++i) s.events.push_back("event " + std::to_string(i));
  const auto lines = sim::fly::panel_lines(s);
  for (const char *want : {"rotor 43%, ready in 4.7 s", "!! HARD CONTACT 6.5 m/s down at 12.2 s",
                           "!! SLIDING 54.2 m/s on the ground: no attitude authority until airborne",
                           "ground friction is the simulator's", "!! key J consumed, nothing changed: no stores left",
                           "event 6"})
    EXPECT_TRUE(shows(lines, want)) << want;
  EXPECT_FALSE(shows(lines, "event 0")) << "the oldest events give way";
  // Contact stays true, so the slide warning has to go although the vessel still touches the
  // ground.
  s.landed = true;   // held still by the host: no slide
  s.airspeed = 0;
  EXPECT_FALSE(shows(sim::fly::panel_lines(s), "SLIDING"));
}

}  // namespace
