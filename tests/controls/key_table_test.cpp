// The keyboard commands of each build, row by row: the result, the host calls the press makes,
// the sounds it plays, and what the next step then carries out.
#include <functional>

#include "tests/controls/sound_world.h"

namespace {

using test::fly;
using test::sound_events;

const DWORD kG = OAPI_KEY_G, kJ = OAPI_KEY_J, kK = OAPI_KEY_K;
const DWORD kH = 0x23;   // a key no build answers
const int kLeftShift = 0x2A, kLeftCtrl = 0x1D;   // scan codes in the keyboard state buffer
// A held key has the high bit set in its byte of the 256-byte keyboard state.
const char kKeyDown = '\x80';

// Where a row starts from: the vessel as created (landed), then these changes.
using Setup = std::function<void(sim::World &, sim::Vessel &)>;

// One key event and its consequences. Press and step are recorded apart because the store keys
// only queue their work: the result and the sound come at once, while meshes, fuel and new vessels
// change in the next step.
struct KeyRow {
  const char *build;
  const char *what;
  Setup setup;
  DWORD key;
  bool down;
  bool shift_and_ctrl;                  // modifiers held in the keyboard state
  int result;
  std::vector<std::string> press_calls;   // host calls of the press, in order
  std::vector<std::string> sounds;        // add-on events of the press
  std::vector<std::string> step_effects;  // store work of the next step
};

void landed(sim::World &, sim::Vessel &) {}
void engine_on(sim::World &w, sim::Vessel &) { w.key_event(kG, true); }
// Just above the 10 m limit. The rows expect no release from at_10_m, so the limit itself does not
// count as high enough.
void at_10_5_m(sim::World &, sim::Vessel &v) { fly(v, 10.5); }
void at_10_m(sim::World &, sim::Vessel &v) { fly(v, 10.0); }
// Refuelling is expected at exactly zero speed and refused here, so a tolerance of even 0.0001 m/s
// in the airspeed check would fail the row.
void creeping(sim::World &, sim::Vessel &v) { fly(v, 2.0, 0.0001); }
void hovering(sim::World &, sim::Vessel &v) { fly(v, 2.0, 0.0); }
// No step follows, so the request is still waiting when the row's own press arrives.
void refuel_pending(sim::World &w, sim::Vessel &) { w.key_event(kJ, true); }
void all_fired(sim::World &w, sim::Vessel &v) {
  fly(v, 100.0);
  // Eight presses with no step between them; the single step below must carry out all eight,
  // because the row expects no store work after it.
  for (int i = 0; i < 8; ++i) w.key_event(kJ, true);
  w.step();
}
void hovering_refuel_pending(sim::World &w, sim::Vessel &v) {
  fly(v, 10.5);
  w.key_event(kJ, true);
}
// Leaves the tank release queued, so the row's J press adds a refuel to the same step.
void hovering_release_pending(sim::World &w, sim::Vessel &v) {
  fly(v, 10.5);
  w.key_event(kK, true);
}
// Unlike hovering_release_pending, this steps after the press, so the tanks are already off when
// the row presses K again.
void tanks_gone(sim::World &w, sim::Vessel &v) {
  fly(v, 100.0);
  w.key_event(kK, true);
  w.step();
}

// Start and stop make the same two calls, and names alone cannot tell them apart. In the rows the
// sound does that, 2 play against 3 play; EngineCommandTest checks the values.
const std::vector<std::string> kStart = {"SetThrusterLevel", "SetThrusterMax0"};
const std::vector<std::string> kStop = {"SetThrusterLevel", "SetThrusterMax0"};
const std::vector<std::string> kNone = {};
const std::vector<std::string> kRefuel = {"SetFuelMass 33000"};
const std::vector<std::string> kMissile1 = {"ClearMeshes", "oapiCreateVesselEx \"Stryvel-Hellfire1\", \"Ombrel\\Stryvel-Hellfire1\""};
const std::vector<std::string> kTanks = {"DelMesh 2, false", "oapiCreateVesselEx \"Plenmor-Droptanks\", \"Quarn\\Plenmor-Droptanks\""};
// The tanks go first whichever key was pressed first: both the K-after-J row and the J-after-K row
// expect this order.
const std::vector<std::string> kTanksThenRefuel = {kTanks[0], kTanks[1], kRefuel[0]};

// The store work a step does, as "call args".
std::vector<std::string> store_effects(const sim::Journal &j) {
  std::vector<std::string> out;
  for (const auto &e : j.entries) {
    // Calls not named here are dropped, so other host traffic in the step cannot fail a row. For
    // creations the inner find gives the comma after the name and the outer one the comma after
    // the class: in "n", "c", s they are at 3 and 8, and substr(0, 8) keeps "n", "c".
    if (e.call == "SetFuelMass" || e.call == "DelMesh")
      out.push_back(e.call + " " + e.args);
    else if (e.call == "oapiCreateVesselEx")   // name and class; the status record left out
      out.push_back(e.call + " " + e.args.substr(0, e.args.find(", ", e.args.find(", ") + 2)));
    else if (e.call == "ClearMeshes")
      out.push_back(e.call);
  }
  return out;
}

// The result does not say whether anything happened: J on TavrinArmed returns 1 even on the
// ground, while K on TavrinTanks returns 0 when nothing drops. A waiting refuel also makes J skip
// the airspeed query, hence the empty call list in those rows.
std::vector<KeyRow> rows() {
  return {
      // TavrinArmed
      {"TavrinArmed", "G starts", landed, kG, true, false, 1, kStart, {"2 play"}, kNone},
      {"TavrinArmed", "G stops", engine_on, kG, true, false, 1, kStop, {"3 play"}, kNone},
      {"TavrinArmed", "G with Shift and Ctrl starts", landed, kG, true, true, 1, kStart, {"2 play"}, kNone},
      {"TavrinArmed", "G released", landed, kG, false, false, 0, kNone, kNone, kNone},
      {"TavrinArmed", "J above 10 m fires", at_10_5_m, kJ, true, false, 1, {"GetAltitude"}, {"4 play"}, kMissile1},
      {"TavrinArmed", "J with Shift fires", at_10_5_m, kJ, true, true, 1, {"GetAltitude"}, {"4 play"}, kMissile1},
      {"TavrinArmed", "J at exactly 10 m", at_10_m, kJ, true, false, 1, {"GetAltitude"}, kNone, kNone},
      {"TavrinArmed", "J on the ground", landed, kJ, true, false, 1, {"GetAltitude"}, kNone, kNone},
      {"TavrinArmed", "J after eight", all_fired, kJ, true, false, 1, {"GetAltitude"}, kNone, kNone},
      {"TavrinArmed", "J released", at_10_5_m, kJ, false, false, 0, kNone, kNone, kNone},
      {"TavrinArmed", "K", at_10_5_m, kK, true, false, 1, kNone, kNone, kNone},
      {"TavrinArmed", "K released", at_10_5_m, kK, false, false, 0, kNone, kNone, kNone},
      {"TavrinArmed", "other key", landed, kH, true, false, 0, kNone, kNone, kNone},
      // TavrinClean
      {"TavrinClean", "G starts", landed, kG, true, false, 1, kStart, {"2 play"}, kNone},
      {"TavrinClean", "G stops", engine_on, kG, true, false, 1, kStop, {"3 play"}, kNone},
      {"TavrinClean", "G released", landed, kG, false, false, 0, kNone, kNone, kNone},
      {"TavrinClean", "J at rest", landed, kJ, true, false, 1, {"GetAirspeed"}, kNone, kRefuel},
      {"TavrinClean", "J hovering still", hovering, kJ, true, false, 1, {"GetAirspeed"}, kNone, kRefuel},
      {"TavrinClean", "J at 0.0001 m/s", creeping, kJ, true, false, 1, {"GetAirspeed"}, kNone, kNone},
      {"TavrinClean", "J while a request waits", refuel_pending, kJ, true, false, 1, kNone, kNone, kRefuel},
      {"TavrinClean", "J released", landed, kJ, false, false, 0, kNone, kNone, kNone},
      {"TavrinClean", "K", at_10_5_m, kK, true, false, 0, kNone, kNone, kNone},
      {"TavrinClean", "other key", landed, kH, true, false, 0, kNone, kNone, kNone},
      // TavrinTanks
      {"TavrinTanks", "G starts", landed, kG, true, false, 1, kStart, {"2 play"}, kNone},
      {"TavrinTanks", "G stops", engine_on, kG, true, false, 1, kStop, {"3 play"}, kNone},
      {"TavrinTanks", "G released", landed, kG, false, false, 0, kNone, kNone, kNone},
      {"TavrinTanks", "J at rest", landed, kJ, true, false, 1, {"GetAirspeed"}, kNone, kRefuel},
      {"TavrinTanks", "J at 0.0001 m/s", creeping, kJ, true, false, 1, {"GetAirspeed"}, kNone, kNone},
      {"TavrinTanks", "J while a request waits", refuel_pending, kJ, true, false, 1, kNone, kNone, kRefuel},
      {"TavrinTanks", "K above 10 m drops", at_10_5_m, kK, true, false, 1, {"GetAltitude"}, {"4 play"}, kTanks},
      {"TavrinTanks", "K at exactly 10 m", at_10_m, kK, true, false, 0, {"GetAltitude"}, kNone, kNone},
      {"TavrinTanks", "K after the drop", tanks_gone, kK, true, false, 0, {"GetAltitude"}, kNone, kNone},
      {"TavrinTanks", "K while a refuel waits", hovering_refuel_pending, kK, true, false, 1, {"GetAltitude"}, {"4 play"}, kTanksThenRefuel},
      {"TavrinTanks", "J while a release waits", hovering_release_pending, kJ, true, false, 1, {"GetAirspeed"}, kNone, kTanksThenRefuel},
      {"TavrinTanks", "K released", at_10_5_m, kK, false, false, 0, kNone, kNone, kNone},
      {"TavrinTanks", "other key", landed, kH, true, false, 0, kNone, kNone, kNone},
  };
}

class KeyTableTest : public test::SoundWorldTest {};

TEST_F(KeyTableTest, EveryRowOfEveryBuild) {
  for (const KeyRow &row : rows()) {
    SCOPED_TRACE(std::string(row.build) + ": " + row.what);
    restart();
    sim::Vessel *v = create(row.build);
    row.setup(*world, *v);
    // Counted after the setup, which may itself have created stores, as all_fired and tanks_gone
    // do.
    const size_t vessels_before = world->vessels.size();
    // Recording starts clean here, so calls and sounds from creation and setup are not charged to
    // the press.
    world->journal.enabled = true;
    world->journal.clear();
    sound_events().clear();

    char kstate[256] = {};
    if (row.shift_and_ctrl) kstate[kLeftShift] = kstate[kLeftCtrl] = kKeyDown;
    // Called directly instead of through key_event, so that the row can supply its own keyboard
    // state and see the return value.
    EXPECT_EQ(v->iface->clbkConsumeBufferedKey(row.key, row.down, kstate), row.result);
    EXPECT_EQ(world->journal.calls(), row.press_calls);
    EXPECT_EQ(sound_events(), row.sounds);

    // Separates the step's calls from those of the press.
    world->journal.clear();
    world->step();
    EXPECT_EQ(store_effects(world->journal), row.step_effects);
    // Derives the expected growth from the row itself: kTanksThenRefuel has three effects but one
    // creation, so the world must gain exactly one vessel.
    size_t created = 0;
    for (const std::string &e : row.step_effects) created += e.rfind("oapiCreateVesselEx", 0) == 0 ? 1 : 0;
    EXPECT_EQ(world->vessels.size(), vessels_before + created) << "every created store joins the world";
  }
}

}  // namespace

namespace {

// The number after the handle in a journal entry "th<i>, <value>".
std::vector<std::string> values_of(const sim::Journal &j, const char *call) {
  // For "th0, 550000" the comma is at 3, so the text from 5 on, "550000", is kept. Every entry
  // passed in must contain a comma and space.
  std::vector<std::string> out;
  for (const std::string &a : j.args_of(call)) out.push_back(a.substr(a.find(", ") + 2));
  return out;
}

class EngineCommandTest : public test::SoundWorldTest {};

// Start and stop both leave the rotor at the idle level; the start limit is the build's own.
TEST_F(EngineCommandTest, StartThrustByBuild) {
  // Limits are kept as text because the journal records arguments as text; std::stod turns them
  // back for the check on the thruster itself.
  const struct {
    const char *build;
    const char *start_thrust;
  } builds[] = {{"TavrinArmed", "550000"}, {"TavrinClean", "950000"}, {"TavrinTanks", "950000"}};
  for (const auto &b : builds) {
    SCOPED_TRACE(b.build);
    restart();
    sim::Vessel *v = create(b.build);
    world->journal.enabled = true;
    press(kG);
    EXPECT_EQ(values_of(world->journal, "SetThrusterLevel"), std::vector<std::string>{"0.01"});
    EXPECT_EQ(values_of(world->journal, "SetThrusterMax0"), std::vector<std::string>{b.start_thrust});
    // Fetched once and used after both presses, so the second half checks the same thruster as the
    // first.
    const sim::Thruster *r = test::rotor(*v);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->level, 0.01);
    EXPECT_EQ(r->max0, std::stod(b.start_thrust));
    world->journal.clear();
    // The second press is a stop. It takes away the thrust limit and not the level: 0.01 of 550000
    // is 5500, 0.01 of 0 is nothing.
    press(kG);
    EXPECT_EQ(values_of(world->journal, "SetThrusterLevel"), std::vector<std::string>{"0.01"});
    EXPECT_EQ(values_of(world->journal, "SetThrusterMax0"), std::vector<std::string>{"0"});
    EXPECT_EQ(r->level, 0.01);
    EXPECT_EQ(r->max0, 0.0);
    // values_of cut the handle off, so this full entry shows that the limit was set on the rotor
    // and not on another thruster.
    EXPECT_EQ(world->journal.args_of("SetThrusterMax0")[0], "th" + std::to_string(v->thruster_index(r)) + ", 0");
  }
}

}  // namespace
