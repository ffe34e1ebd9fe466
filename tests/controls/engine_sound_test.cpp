// The engine sound: the waves and options set after creation, the start sound holding the
// loops back, and the loops' volumes and pitch from the rotor level and the view.
#include "tests/controls/sound_world.h"

namespace {

using test::sound_events;

const char *const kWaveFolder = "/Sound/Vessel/Stryvel/Quarn/";
const double kFrameRate = 60.0;        // the host's default [Hz]
const double kStartSoundLength = 4.0;  // as synthesised [s]

class EngineSoundTest : public test::SoundWorldTest {
 protected:
  // Creates the build, starts the engine and steps until the start sound has ended.
  sim::Vessel *running(const char *build = "TavrinClean") {
    sim::Vessel *v = create(build);
    press(OAPI_KEY_G);
    for (int i = 0; i < 400 && slot(2).playing; ++i) world->step();
    EXPECT_FALSE(slot(2).playing);
    return v;
  }
};

TEST_F(EngineSoundTest, PostCreationLoadsTheFiveWavesAndSetsTheOptions) {
  create("TavrinArmed");
  EXPECT_EQ(sound_events(), (std::vector<std::string>{"1 load", "5 load", "2 load", "3 load", "4 load"}));
  const struct {
    int slot;
    const char *file;
    int mode;
  } waves[] = {{1, "Stryvel-Eng.wav", 2}, {2, "Stryvel-Start.wav", 2}, {3, "Stryvel-Stop.wav", 2},
               {4, "Stryvel-Launch.wav", 2}, {5, "Stryvel-Eng2.wav", 3}};
  for (const auto &w : waves) {
    SCOPED_TRACE(w.file);
    const OBSoundSlotState s = slot(w.slot);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(std::string(s.file), std::string("Sound\\Vessel\\Stryvel\\Quarn\\") + w.file);
    EXPECT_EQ(std::string(s.path), std::string(TAVRIN_SOUND_DATA_DIR) + kWaveFolder + w.file);
    EXPECT_EQ(s.playmode, w.mode);
    EXPECT_EQ(s.playing, 0);
  }
  const int options[][2] = {{1, 0}, {5, 0}, {6, 0}, {7, 0}, {13, 1}, {14, 0}, {16, 0}, {17, 0}};
  for (const auto &o : options) EXPECT_EQ(sound->option(test::kSoundId, o[0]), o[1]) << "option " << o[0];
  for (int unset : {2, 3, 4, 8, 9, 10, 11, 12, 15}) EXPECT_EQ(sound->option(test::kSoundId, unset), -1);
}

// Without its sound files the vessel is silent but otherwise unchanged; the host's log names
// each file the add-on could not read.
TEST_F(EngineSoundTest, MissingSoundFilesAreLoggedAndTheEngineStillStarts) {
  restart(false, TAVRIN_SOURCE_DIR "/no-such-data");
  create("TavrinTanks");
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(slot(n).loaded, 0) << "slot " << n;
  int logged = 0;
  for (const std::string &line : world->log) logged += line.rfind("sound: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(logged, 5);
  world->journal.enabled = true;
  EXPECT_EQ(press(OAPI_KEY_G), 1);
  EXPECT_EQ(world->journal.args_of("SetThrusterMax0").size(), 1u);
  for (int i = 0; i < 10; ++i) world->step();
  EXPECT_EQ(slot(1).play_count, 0);
}

// The generated start sound lasts a few seconds, and the loops begin in the very step in which
// the add-on's clock passes its end, not before.
TEST_F(EngineSoundTest, LoopsWaitForTheStartSound) {
  create("TavrinArmed");
  EXPECT_NEAR(slot(2).length_s, kStartSoundLength, 0.01);
  press(OAPI_KEY_G);
  int frames = 0;
  while (slot(2).playing && frames < 400) {
    world->step();
    ++frames;
    const bool looping = slot(1).play_count > 0;
    ASSERT_EQ(looping, !slot(2).playing) << "frame " << frames;
    ASSERT_EQ(slot(5).play_count > 0, looping) << "frame " << frames;
  }
  EXPECT_NEAR(frames, kStartSoundLength * kFrameRate, 1.0);
  EXPECT_EQ(slot(1).play_count, 1);
  EXPECT_TRUE(slot(1).playing);
  EXPECT_TRUE(slot(5).playing);
}

struct FrequencyRow {
  double level;
  bool cockpit;
  int engine_volume, engine_frequency;     // slot 1
  int engine2_volume, engine2_frequency;   // slot 5, as left by the last call of the step
  int engine2_calls;                       // slot 5 calls in the step
};

TEST_F(EngineSoundTest, VolumesAndPitchFollowTheLevelAndTheView) {
  const FrequencyRow rows[] = {
      {0.01, false, 255, 14060, 250, 14060, 1},
      {0.01, true, 220, 13260, 250, 14060, 2},
      {1.0, false, 255, 20000, 250, 20000, 1},
      {1.0, true, 220, 19200, 250, 20000, 2},
      {0.5, false, 255, 17000, 250, 17000, 1},
      {0.0011, true, 220, 13206, 250, 14006, 2},   // 14006.6 truncated
  };
  for (const FrequencyRow &r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level) + (r.cockpit ? " cockpit" : " external"));
    restart();
    sim::Vessel *v = running();
    world->camera_internal = r.cockpit;
    test::rotor(*v)->level = r.level;
    const OBSoundSlotState e2_before = slot(5);
    world->step();
    const OBSoundSlotState e1 = slot(1), e2 = slot(5);
    EXPECT_EQ(e1.volume, r.engine_volume);
    EXPECT_EQ(e1.frequency, r.engine_frequency);
    EXPECT_EQ(e1.loop, 1);
    EXPECT_EQ(e2.volume, r.engine2_volume);
    EXPECT_EQ(e2.frequency, r.engine2_frequency);
    EXPECT_EQ(e2.update_count - e2_before.update_count, r.engine2_calls);
    EXPECT_EQ(e1.play_count, 1) << "a running loop is steered, not restarted";
  }
}

// In the cockpit view the second loop is called first; outside, the first loop is.
TEST_F(EngineSoundTest, CallOrderByView) {
  for (bool cockpit : {false, true}) {
    SCOPED_TRACE(cockpit ? "cockpit" : "external");
    restart();
    world->camera_internal = cockpit;
    create("TavrinTanks");
    press(OAPI_KEY_G);
    while (slot(2).playing) world->step();
    std::vector<std::string> loops;
    for (const std::string &e : sound_events())
      if (e == "1 play" || e == "5 play") loops.push_back(e);
    EXPECT_EQ(loops, cockpit ? (std::vector<std::string>{"5 play", "1 play"})
                             : (std::vector<std::string>{"1 play", "5 play"}));
  }
}

TEST_F(EngineSoundTest, ViewSwitchActsOnTheNextStep) {
  running();
  world->step();
  EXPECT_EQ(slot(1).volume, 255);
  world->camera_internal = true;
  world->step();
  EXPECT_EQ(slot(1).volume, 220);
  EXPECT_EQ(slot(1).frequency, 13260);
  world->camera_internal = false;
  world->step();
  EXPECT_EQ(slot(1).volume, 255);
  EXPECT_EQ(slot(1).frequency, 14060);
}

// Steps that fail a condition make no engine-loop call: the loops keep what they had.
TEST_F(EngineSoundTest, NoLoopCallAtOrBelowTheSilentLevelOrWithTheEngineOff) {
  for (double level : {0.001, 0.0005}) {
    SCOPED_TRACE(level);
    restart();
    sim::Vessel *v = running();
    test::rotor(*v)->level = level;
    const OBSoundSlotState e1 = slot(1), e2 = slot(5);
    world->step();
    EXPECT_EQ(slot(1).update_count, e1.update_count);
    EXPECT_EQ(slot(5).update_count, e2.update_count);
  }

  restart();
  sim::Vessel *v = running();
  press(OAPI_KEY_G);   // stop: the rotor spools down from here
  EXPECT_FALSE(slot(1).playing);
  EXPECT_FALSE(slot(5).playing);
  test::rotor(*v)->level = 0.5;
  for (int i = 0; i < 10; ++i) world->step();
  EXPECT_FALSE(slot(1).playing);
  EXPECT_EQ(slot(1).play_count, 1);
  EXPECT_EQ(slot(5).play_count, 1);
}

// G stops and starts only the engine loops: a start or stop sound still playing runs on.
TEST_F(EngineSoundTest, EngineCommandLeavesTheOneShotsPlaying) {
  create("TavrinArmed");
  press(OAPI_KEY_G);
  sound_events().clear();
  press(OAPI_KEY_G);
  EXPECT_EQ(sound_events(), std::vector<std::string>{"3 play"});
  EXPECT_TRUE(slot(2).playing);
  EXPECT_TRUE(slot(3).playing);
  sound_events().clear();
  press(OAPI_KEY_G);
  EXPECT_EQ(sound_events(), std::vector<std::string>{"2 play"});
  EXPECT_TRUE(slot(3).playing);
  const OBSoundSlotState start = slot(2);
  EXPECT_EQ(start.volume, 255);
  EXPECT_EQ(start.frequency, 0);
  EXPECT_EQ(start.loop, 0);
}

TEST_F(EngineSoundTest, EngineStopEndsBothLoops) {
  running("TavrinArmed");
  sound_events().clear();
  press(OAPI_KEY_G);
  EXPECT_EQ(sound_events(), (std::vector<std::string>{"1 stop", "5 stop", "3 play"}));
}

}  // namespace
