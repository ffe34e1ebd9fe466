// A session flown from the keyboard, key by key at chosen frames, then its recording replayed
// by a flight plan: the same frames, the same inputs, the same end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "sim/cli/fly/panel.h"
#include "sim/cli/fly/plan_text.h"
#include "sim/cli/fly/session.h"
#include "sim/cli/frame_loop.h"
#include "tests/support/temp_dir.h"

namespace {

using sim::cli::Frame;
using sim::cli::FrameLoop;
using sim::fly::Command;
using sim::fly::KeyPress;

// A fixed table of key presses is flown through a Session, and the recording it yields is flown
// again as a flight plan by a bare FrameLoop. Flights does both once and keeps copies of the end
// states, frame counts, events and recorded lines; the tests only read them. This rate sets the
// loop's step, turns ticks into real time for the key holds and goes into the recording, so all
// three must use the same value.
const double kFrameRate = 60;   // [Hz]
// Read twice: parsed for the flight, then as raw text into which the recording is written.
const std::string kScenarioFile = TAVRIN_SOURCE_DIR "/scenarios/armed_sortie.scn";

// The keys pressed before each frame; several in one frame come in one burst.
const std::multimap<int, KeyPress> kKeys = {
    {0, {Command::kTimeFaster, 0}},    // x10
    {6, {Command::kModuleKey, 'G'}},
    {510, {Command::kModuleKey, 'K'}},
    // the rotor is at speed after 500 steps: raise the hover level until it lifts off
    {520, {Command::kHoverUp, 0}},     {520, {Command::kHoverUp, 0}},  {520, {Command::kHoverUp, 0}},
    {521, {Command::kHoverUp, 0}},     {521, {Command::kHoverUp, 0}},  {521, {Command::kHoverUp, 0}},
    {522, {Command::kHoverUp, 0}},     {522, {Command::kHoverUp, 0}},  {522, {Command::kHoverUp, 0}},
    {523, {Command::kHoverUp, 0}},     {523, {Command::kHoverUp, 0}},  {523, {Command::kHoverUp, 0}},
    {524, {Command::kHoverUp, 0}},     {524, {Command::kHoverUp, 0}},  {524, {Command::kHoverUp, 0}},
    {600, {Command::kLevelHorizon, 0}},
    // a held key: the press, then repeats
    {620, {Command::kPitchDown, 0}},   {633, {Command::kPitchDown, 0}}, {635, {Command::kPitchDown, 0}},
    {637, {Command::kPitchDown, 0}},   {639, {Command::kPitchDown, 0}},
    {660, {Command::kCamera, 0}},      {670, {Command::kModuleKey, 'J'}}, {700, {Command::kModuleKey, 'J'}},
    {710, {Command::kHoldAltitude, 0}}, {720, {Command::kTimeFaster, 0}},  // the module caps it at 10
    {730, {Command::kYawLeft, 0}},     {740, {Command::kBankRight, 0}},
    {750, {Command::kPause, 0}},       // paused: the keys act at once, no frame flies
    {751, {Command::kHoverDown, 0}},   {752, {Command::kCamera, 0}},   {760, {Command::kPause, 0}},
    {800, {Command::kTimeSlower, 0}},  {820, {Command::kHoverCut, 0}}, {830, {Command::kKillRotation, 0}},
};
// Inclusive, so there are 901 ticks. The pause covers ticks 750 to 759, which leaves 891 frames
// flown by the session.
const int kLastFrame = 900;

// Both flights start from these settings and write to separate directories; fly() then changes
// only when the loop ends.
sim::cli::FrameLoopSettings settings(const std::string &out) {
  sim::cli::FrameLoopSettings s;
  s.paths = sim::cli::default_paths();
  s.out_dir = out;
  s.frame_rate = kFrameRate;
  return s;
}

struct VesselState {
  sim::Vec3 pos, vel;
  double mass;
};

// Copies the values, because the loop and its world are gone when fly() or replay() returns.
// Vessels are matched by name, so the names must be unique.
std::map<std::string, VesselState> states(const sim::World &w) {
  std::map<std::string, VesselState> out;
  for (const auto &v : w.vessels) out[v->name] = {v->pos, v->vel, v->mass()};
  return out;
}

// Binary mode keeps the line endings as they are in the file. A file that cannot be opened gives
// an empty string.
std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One session flown from the keys and replayed from its recording, shared by the tests.
struct Flights {
  test::TempDir fly_dir, replay_dir;
  std::vector<std::string> recording;
  std::map<std::string, VesselState> flown, replayed;
  long flown_frames = 0, replayed_frames = 0;
  std::vector<nlohmann::ordered_json> events;
  sim::fly::Snapshot before_lift_off;
  bool replay_ended = false;

  // The order matters: replay() needs the recording that fly() leaves behind.
  Flights() {
    fly();
    replay();
  }

  // The real-time clock runs on through the pause; the frames do not.
  void fly() {
    sim::scenario::Scenario s = sim::scenario::read_scenario(kScenarioFile);
    // Without the scenario's own plan the keys are the only source of actions. The two end
    // settings below then keep the loop from stopping by itself, on time or because no plan is
    // left.
    s.plan.clear();
    auto set = settings(fly_dir.path());
    set.end_time = std::numeric_limits<double>::infinity();
    set.end_with_plan = false;
    FrameLoop loop(s, set);
    loop.start();
    sim::fly::Session session(loop);
    for (int tick = 0; tick <= kLastFrame; ++tick) {
      // Taken from the tick and not from the frame count. Ticks 620 and 633 are 0.217 s apart,
      // inside the 0.55 s first hold, so the second press counts as a repeat.
      const double real_time = tick / kFrameRate;
      auto range = kKeys.equal_range(tick);
      // Equal keys in a multimap keep their insertion order, so a burst is pressed in the order of
      // the table.
      for (auto it = range.first; it != range.second; ++it) session.press(it->second, real_time);
      // The last moment before the first hover key at tick 520.
      if (tick == 519) before_lift_off = sim::fly::take_snapshot(loop.world(), *loop.focus(), {}, false);
      // Checked after the presses, so the tick that pauses does not fly and the one that resumes
      // does.
      if (!session.pilot().paused) session.frame();
    }
    recording = session.recording();
    flown = states(loop.world());
    flown_frames = loop.world().frame;
    events = loop.recorder().events().events();
  }

  // The recording as a scenario flown the way 'run' flies one.
  void replay() {
    std::ostringstream text;
    sim::fly::write_recording(text, file_text(kScenarioFile), recording, kFrameRate);
    const auto s = sim::scenario::parse_scenario(text.str(), "recorded.scn");
    FrameLoop loop(s, settings(replay_dir.path()));
    loop.start();
    // The limit of 9000 frames stops a replay whose plan never ends; replay_ended then stays
    // false.
    for (int n = 0; n < 10 * kLastFrame; ++n) {
      const Frame f = loop.step_frame();
      if (f == Frame::kFlown) continue;
      replay_ended = f == Frame::kPlanEnded;
      break;
    }
    replayed = states(loop.world());
    replayed_frames = loop.world().frame;
  }
};

// Built on the first call and shared after that, so both flights run once whichever test comes
// first.
const Flights &flights() {
  static Flights f;
  return f;
}

TEST(SessionReplay, TheRecordingReplaysToTheSameEnd) {
  const Flights &f = flights();
  EXPECT_TRUE(f.replay_ended) << "the recording ends with END";
  EXPECT_EQ(f.replayed_frames, f.flown_frames);
  ASSERT_EQ(f.replayed.size(), f.flown.size()) << "the same stores released";
  EXPECT_EQ(f.flown.size(), 3u) << "the helicopter and two missiles";
  for (const auto &[name, want] : f.flown) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(f.replayed.count(name));
    const VesselState &got = f.replayed.at(name);
    // Near the planet's surface, doubles above 4.2e6 m lie about 9.3e-10 m apart, so this allows
    // hardly more than one rounding step.
    EXPECT_LT((got.pos - want.pos).norm(), 1e-9);
    EXPECT_LT((got.vel - want.vel).norm(), 1e-9);
    EXPECT_EQ(got.mass, want.mass);
  }
}

TEST(SessionReplay, TheFlightWentWhereTheKeysSent) {
  const Flights &f = flights();
  EXPECT_TRUE(f.before_lift_off.engine_on);
  EXPECT_EQ(f.before_lift_off.at_speed_indicator, 1.0) << "the rotor at speed after the spool-up";
  EXPECT_TRUE(f.before_lift_off.contact);
  int consumed = 0, ignored = 0, accel_capped = 0;
  for (const auto &e : f.events) {
    // The conditional picks the counter to increment; key releases are skipped.
    if (e["type"] == "key" && e["down"] == true) ++(e["consumed"] == 1 ? consumed : ignored);
    // The key at tick 720 asks for 100 and the module sets 10 again. The later step from 10 to 1
    // does not match.
    if (e["type"] == "time_accel" && e["from"] == 100.0 && e["to"] == 10.0) ++accel_capped;
  }
  EXPECT_EQ(consumed, 4) << "G, two J, and K, which this build takes without effect";
  EXPECT_EQ(ignored, 0);
  EXPECT_EQ(accel_capped, 1);
  const auto &heli = f.flown.at("Tavrin");
  // The position is measured from the planet's centre, so the radius is taken off to get a height.
  EXPECT_GT(heli.pos.norm() - 6.37101e6, 20) << "airborne";
}

TEST(SessionReplay, HeldInputsAndPausedKeysAreRecordedAsTheyActed) {
  const Flights &f = flights();
  auto count = [&](const std::string &text) {
    int n = 0;
    for (const auto &l : f.recording) n += l.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count(" PITCH -1 FOR 5.5"), 1) << "the first press, held 0.55 s at 10x";
  EXPECT_EQ(count(" PITCH -1 FOR 1.5"), 4) << "each repeat, held 0.15 s";
  // Three presses in each of five frames, then the step down during the pause and the cut. Each
  // press of a burst must leave its own line.
  EXPECT_EQ(count(" HOVER "), 15 + 2);
  EXPECT_EQ(count(" CAMERA COCKPIT"), 1);
  EXPECT_EQ(count(" CAMERA EXTERNAL"), 1);
  ASSERT_FALSE(f.recording.empty());
  EXPECT_EQ(f.recording.front(), "AT 0 TIMEACC 10");
  // A line shorter than four characters would make the subtraction wrap and substr throw.
  EXPECT_EQ(f.recording.back().substr(f.recording.back().size() - 4), " END");
}

}  // namespace
