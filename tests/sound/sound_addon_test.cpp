// The add-on's bookkeeping, driven directly through its routines and the host control.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sound_addon.h"
#include "sound_routines.h"
#include "sound_test_support.h"

namespace {

using soundtest::TempDir;
using soundtest::WriteText;
using soundtest::WriteWave;

// Drives the sound routines with real wave files in a temporary folder, while time moves only
// through OBSoundHost_SetTime, so the end of a wave can be checked exactly and without waiting.
// The add-on's state outlives a single test, so SetUp resets it and empties the two global lists
// that its callbacks fill. A typical test loads a wave into a slot, plays it, pushes the clock and
// reads back the slot state and the events.
const int kRate = 22050;           // [Hz]
const int kHalfSecond = kRate / 2;  // frames: 0.5 s at kRate

// Global because the callbacks are plain functions, registered without a pointer back to the
// fixture.
std::vector<std::string> g_logs;
std::vector<std::string> g_events;

void OnLog(const char *msg) { g_logs.push_back(msg); }

void OnEvent(int id, int slot, const char *what) {
  g_events.push_back(std::to_string(id) + "/" + std::to_string(slot) + " " + what);
}

class SoundAddon : public ::testing::Test {
 protected:
  void SetUp() override {
    // Takes the clock back to 0 and forgets ids, options and reported files. The data folder and
    // the callbacks survive it: tests that reset midway go on loading waves and receiving
    // messages.
    OBSoundHost_Reset();
    OBSoundHost_SetDataDir(data_.path().c_str());
    OBSoundHost_SetLogCallback(OnLog);
    OBSoundHost_SetEventCallback(OnEvent);
    g_logs.clear();
    g_events.clear();
    WriteWave(data_.path() + "/Sound/Test/Shot.wav", kHalfSecond, kRate);
  }

  void TearDown() override {
    OBSoundHost_SetLogCallback(nullptr);
    OBSoundHost_SetEventCallback(nullptr);
  }

  // Loads the 0.5 s test wave into the slot; "Sound\Test\Shot.wav" as a module names it.
  static int LoadShot(int id, int slot) {
    char name[] = "Sound\\Test\\Shot.wav";
    return LoadVesselWaveOBSound3(id, slot, name, 2);
  }

  // Reads a slot through both queries and checks that they agree. An invalid id or slot fails the
  // expectations here, so the test of refused arguments calls the queries directly.
  static OBSoundSlotState Slot(int id, int slot) {
    OBSoundSlotState s{};
    EXPECT_EQ(OBSoundHost_GetSlot(id, slot, &s), 1);
    // the short query tells the same
    OBSoundPlayState p{};
    EXPECT_EQ(OBSoundHost_GetPlay(id, slot, &p), 1);
    EXPECT_EQ(p.playing, s.playing);
    EXPECT_EQ(p.volume, s.volume);
    EXPECT_EQ(p.frequency, s.frequency);
    return s;
  }

  TempDir data_;
};

TEST_F(SoundAddon, OneShotPlaysExactlyForItsLengthOnThePushedClock) {
  ASSERT_EQ(LoadShot(0, 2), 1);
  OBSoundSlotState s = Slot(0, 2);
  EXPECT_EQ(s.loaded, 1);
  EXPECT_STREQ(s.file, "Sound\\Test\\Shot.wav");
  EXPECT_EQ(std::string(s.path), data_.path() + "/Sound/Test/Shot.wav");
  EXPECT_EQ(s.playmode, 2);
  EXPECT_DOUBLE_EQ(s.length_s, 0.5);

  OBSoundHost_SetTime(10.0);
  // After id and slot come the loop flag, the volume and the frequency, where 0 means the file's
  // own rate. Started at 10.0, the wave is over at exactly 10.5, and the later push to 11.0 adds
  // no second end event.
  EXPECT_EQ(PlayVesselWaveOBSound3(0, 2, 0, 255, 0), 1);
  EXPECT_NE(IsPlayingVesselWave3(0, 2), 0);
  OBSoundHost_SetTime(10.4999);
  EXPECT_NE(IsPlayingVesselWave3(0, 2), 0);
  OBSoundHost_SetTime(10.5);
  EXPECT_EQ(IsPlayingVesselWave3(0, 2), 0);
  OBSoundHost_SetTime(11.0);

  s = Slot(0, 2);
  EXPECT_EQ(s.playing, 0);
  EXPECT_DOUBLE_EQ(s.started_at, 10.0);
  EXPECT_EQ(s.play_count, 1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"0/2 load", "0/2 play", "0/2 end"}));
  EXPECT_TRUE(g_logs.empty());
}

TEST_F(SoundAddon, FrequencyScalesTheOneShotLength) {
  // The length is 11025 frames over the frequency: 11025 / 44100 = 0.25 s, 11025 / 11025 = 1 s.
  // Zero and negative frequencies fall back to the file's 22050 Hz.
  struct Case {
    int frequency;  // [Hz]
    double length;  // [s]
  } cases[] = {{0, 0.5}, {kRate, 0.5}, {2 * kRate, 0.25}, {kRate / 2, 1.0}, {-100, 0.5}};
  int slot = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frequency);
    // The clock cannot be set back by SetTime, so only a reset lets the third case end at 0.25 s
    // after the second has reached 0.5 s.
    OBSoundHost_Reset();
    ASSERT_EQ(LoadShot(0, slot), 1);
    PlayVesselWaveOBSound3(0, slot, 0, 255, c.frequency);
    OBSoundHost_SetTime(c.length * 0.999);
    EXPECT_NE(IsPlayingVesselWave3(0, slot), 0);
    OBSoundHost_SetTime(c.length);
    EXPECT_EQ(IsPlayingVesselWave3(0, slot), 0);
  }
}

TEST_F(SoundAddon, SetFrequencyPlaysTheRestOfAOneShotAtTheNewRate) {
  ASSERT_EQ(LoadShot(0, 1), 1);
  PlayVesselWaveOBSound3(0, 1, 0, 255, 0);
  OBSoundHost_SetTime(0.25);                 // half of it played
  EXPECT_EQ(SetFrequency(0, 1, 2 * kRate), 1);  // the other half takes 0.125 s
  // Still playing here rules out rescaling the whole wave, which would end it at 0.25 s; silence
  // at 0.375 s rules out the old rate, which would last until 0.5 s.
  OBSoundHost_SetTime(0.3749);
  EXPECT_NE(IsPlayingVesselWave3(0, 1), 0);
  OBSoundHost_SetTime(0.375);
  EXPECT_EQ(IsPlayingVesselWave3(0, 1), 0);
  EXPECT_EQ(Slot(0, 1).frequency, 2 * kRate);
}

TEST_F(SoundAddon, OneShotPlayedAgainRestarts) {
  ASSERT_EQ(LoadShot(0, 3), 1);
  PlayVesselWaveOBSound3(0, 3, 0, 255, 0);
  OBSoundHost_SetTime(0.3);
  PlayVesselWaveOBSound3(0, 3, 0, 255, 0);
  // Past 0.5 s, where the first play would have ended; the second runs from 0.3 to 0.8 s.
  OBSoundHost_SetTime(0.7);
  EXPECT_NE(IsPlayingVesselWave3(0, 3), 0);
  OBSoundHost_SetTime(0.8);
  EXPECT_EQ(IsPlayingVesselWave3(0, 3), 0);
  const OBSoundSlotState s = Slot(0, 3);
  EXPECT_EQ(s.play_count, 2);
  EXPECT_DOUBLE_EQ(s.started_at, 0.3);
}

TEST_F(SoundAddon, LoopPlaysUntilStoppedAndIsUpdatedNotRestarted) {
  ASSERT_EQ(LoadShot(1, 5), 1);
  OBSoundHost_SetTime(1.0);
  EXPECT_EQ(PlayVesselWaveOBSound3(1, 5, 1, 255, 14060), 1);
  OBSoundHost_SetTime(100.0);  // far beyond the wave's length
  EXPECT_NE(IsPlayingVesselWave3(1, 5), 0);
  // Playing a looping slot again changes its volume and frequency in place: update_count rises,
  // while play_count, started_at and the event list stay as they are. A one-shot played again
  // starts over instead.
  EXPECT_EQ(PlayVesselWaveOBSound3(1, 5, 1, 180, 13260), 1);
  EXPECT_EQ(PlayVesselWaveOBSound3(1, 5, 1, 250, 14060), 1);

  OBSoundSlotState s = Slot(1, 5);
  EXPECT_EQ(s.playing, 1);
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.volume, 250);
  EXPECT_EQ(s.frequency, 14060);
  EXPECT_DOUBLE_EQ(s.started_at, 1.0);
  EXPECT_EQ(s.play_count, 1);
  EXPECT_EQ(s.update_count, 2);

  EXPECT_EQ(StopVesselWave3(1, 5), 1);
  EXPECT_EQ(IsPlayingVesselWave3(1, 5), 0);
  StopVesselWave3(1, 5);  // stopping a silent slot is no event
  PlayVesselWaveOBSound3(1, 5, 1, 255, 14060);
  s = Slot(1, 5);
  EXPECT_EQ(s.play_count, 2);
  EXPECT_DOUBLE_EQ(s.started_at, 100.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"1/5 load", "1/5 play", "1/5 stop", "1/5 play"}));
}

TEST_F(SoundAddon, ExclusivePlayStopsTheIdsOtherSlotsOnly) {
  ASSERT_EQ(LoadShot(0, 1), 1);
  ASSERT_EQ(LoadShot(0, 2), 1);
  ASSERT_EQ(LoadShot(1, 1), 1);
  // Both are loops, so neither falls silent by itself and the silence of 0/1 must come from the
  // exclusive play.
  PlayVesselWaveOBSound3(0, 1, 1, 255, 0);
  PlayVesselWaveOBSound3(1, 1, 1, 255, 0);
  EXPECT_EQ(PlayVesselExclusiveWaveOBSound3(0, 2, 0, 255, 0), 1);
  EXPECT_EQ(IsPlayingVesselWave3(0, 1), 0);
  EXPECT_NE(IsPlayingVesselWave3(0, 2), 0);
  EXPECT_NE(IsPlayingVesselWave3(1, 1), 0);
}

TEST_F(SoundAddon, UnreadableFileIsReportedOnceAndPlaysNothing) {
  WriteText(data_.path() + "/Sound/Test/Junk.wav", "not a wave");
  char missing[] = "Sound\\Test\\Missing.wav";
  char junk[] = "Sound\\Test\\Junk.wav";
  ASSERT_EQ(LoadShot(0, 1), 1);
  PlayVesselWaveOBSound3(0, 1, 1, 255, 0);

  // A failed load does not keep the old wave: the loop is stopped and the slot is left unloaded.
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 1, missing, 2), 0);  // replaces the playing wave
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 2, missing, 2), 0);
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 3, junk, 2), 0);
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 3, junk, 2), 0);
  // Four failed loads give two messages, one per file: two slots asked for the missing file, and
  // one slot asked twice for the junk.
  ASSERT_EQ(g_logs.size(), 2u);
  EXPECT_NE(g_logs[0].find(data_.path() + "/Sound/Test/Missing.wav"), std::string::npos) << g_logs[0];
  EXPECT_NE(g_logs[1].find("Junk.wav"), std::string::npos) << g_logs[1];

  for (int slot : {1, 2, 3}) {
    EXPECT_EQ(PlayVesselWaveOBSound3(0, slot, 0, 255, 0), 0);
    EXPECT_EQ(IsPlayingVesselWave3(0, slot), 0);
    EXPECT_EQ(Slot(0, slot).loaded, 0);
  }
  EXPECT_EQ(g_events, (std::vector<std::string>{"0/1 load", "0/1 play", "0/1 stop"}));

  OBSoundHost_Reset();  // forgets what was reported
  LoadVesselWaveOBSound3(0, 2, missing, 2);
  EXPECT_EQ(g_logs.size(), 3u);
}

TEST_F(SoundAddon, NamesAreMappedUnderTheDataFolderAndEscapesRefused) {
  const std::string shot = data_.path() + "/Sound/Test/Shot.wav";
  // Both separators work, and doubled separators and '.' parts drop out, so all three spellings
  // end in the same path.
  for (std::string name : {"Sound\\Test\\Shot.wav", "Sound/Test/Shot.wav", "Sound\\\\Test\\.\\Shot.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadVesselWaveOBSound3(0, 1, &name[0], 2), 1);
    EXPECT_EQ(std::string(Slot(0, 1).path), shot);
  }
  EXPECT_TRUE(g_logs.empty());

  // A real wave beside the data folder, which ".." would reach.
  TempDir outside;
  WriteWave(outside.path() + "/data/Shot.wav", kHalfSecond, kRate);
  WriteWave(outside.path() + "/Escape.wav", kHalfSecond, kRate);
  OBSoundHost_SetDataDir((outside.path() + "/data").c_str());
  const std::string absolute = outside.path() + "/Escape.wav";
  struct Case {
    std::string name;
    // Text the message must contain. A lone backslash counts as absolute, while a '.' followed by
    // one leaves nothing and counts as empty.
    const char *reason;
  } cases[] = {{"..\\Escape.wav", "'..'"},
               {"Sound\\..\\..\\Escape.wav", "'..'"},
               {absolute, "absolute"},
               {"\\Escape.wav", "absolute"},
               {"C:\\Escape.wav", "absolute"},
               {"", "empty"},
               {"\\", "absolute"},
               {".\\", "empty"},
               {std::string(300, 'a'), "too long"}};
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    g_logs.clear();
    EXPECT_EQ(LoadVesselWaveOBSound3(0, 1, &c.name[0], 2), 0);
    ASSERT_EQ(g_logs.size(), 1u);
    EXPECT_NE(g_logs[0].find(c.reason), std::string::npos) << g_logs[0];
    EXPECT_EQ(Slot(0, 1).loaded, 0);
  }
  // Loads from the same folder, so the refusals above come from the names and not from the folder.
  char plain[] = "Shot.wav";
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 1, plain, 2), 1);
  EXPECT_EQ(LoadVesselWaveOBSound3(0, 1, nullptr, 2), 0);
}

TEST_F(SoundAddon, InvalidIdsSlotsAndOptionsChangeNothing) {
  ASSERT_EQ(LoadShot(0, 1), 1);
  // Each pair has one value just outside its range: ids run from 0 to 59, and slots 0 and 61 are
  // refused.
  const int bad[][2] = {{-1, 1}, {60, 1}, {0, 0}, {0, 61}};
  char name[] = "Sound\\Test\\Shot.wav";
  for (const auto &b : bad) {
    SCOPED_TRACE(std::to_string(b[0]) + "/" + std::to_string(b[1]));
    const int id = b[0], slot = b[1];
    OBSoundSlotState s{};
    EXPECT_EQ(LoadVesselWaveOBSound3(id, slot, name, 2), 0);
    EXPECT_EQ(PlayVesselWaveOBSound3(id, slot, 1, 255, 0), 0);
    EXPECT_EQ(PlayVesselExclusiveWaveOBSound3(id, slot, 1, 255, 0), 0);
    EXPECT_EQ(StopVesselWave3(id, slot), 0);
    EXPECT_EQ(IsPlayingVesselWave3(id, slot), 0);
    EXPECT_EQ(SetFrequency(id, slot, 11000), 0);
    EXPECT_EQ(OBSoundHost_GetSlot(id, slot, &s), 0);
    OBSoundPlayState p{};
    EXPECT_EQ(OBSoundHost_GetPlay(id, slot, &p), 0);
  }
  for (int option : {0, 18, -1}) {
    EXPECT_EQ(SoundOption3(0, option, 1), 0);
    // An option in range but never set also answers -1, so the 0 returned by SoundOption3 is what
    // shows the refusal.
    EXPECT_EQ(OBSoundHost_GetOption(0, option), -1);
  }
  EXPECT_EQ(SoundOption3(60, 5, 1), 0);
  EXPECT_EQ(ReplaceStockOBSound3(-1, 0, name), 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"0/1 load"}));
}

TEST_F(SoundAddon, OptionsAreKeptPerId) {
  EXPECT_EQ(OBSoundHost_GetOption(0, 5), -1);  // never set
  EXPECT_EQ(SoundOption3(0, 5, 0), 1);
  EXPECT_EQ(SoundOption3(0, 13, 1), 1);
  EXPECT_EQ(SoundOption3(0, 17, 0), 1);
  // A stored 0 must stay distinct from the -1 of an option never set.
  EXPECT_EQ(OBSoundHost_GetOption(0, 5), 0);
  EXPECT_EQ(OBSoundHost_GetOption(0, 13), 1);
  EXPECT_EQ(OBSoundHost_GetOption(0, 17), 0);
  EXPECT_EQ(OBSoundHost_GetOption(1, 13), -1);
  OBSoundHost_Reset();
  EXPECT_EQ(OBSoundHost_GetOption(0, 13), -1);
}

TEST_F(SoundAddon, IdsGoInOrderOfFirstRequestPerHandle) {
  // Only the addresses are used, as handles; 61 of them is one more than there are ids.
  static int vessels[61];
  EXPECT_EQ(GetVesselSoundID3(nullptr), -1);
  EXPECT_EQ(GetVesselSoundID3(&vessels[0]), 0);
  EXPECT_EQ(GetVesselSoundID3(&vessels[1]), 1);
  EXPECT_EQ(GetVesselSoundID3(&vessels[0]), 0);
  for (int i = 2; i < 60; ++i) EXPECT_EQ(GetVesselSoundID3(&vessels[i]), i);
  EXPECT_EQ(GetVesselSoundID3(&vessels[60]), -1);  // all taken
  // With all ids taken, new handles are refused but known ones are still found.
  EXPECT_EQ(GetVesselSoundID3(&vessels[59]), 59);
  OBSoundHost_Reset();
  EXPECT_EQ(GetVesselSoundID3(&vessels[60]), 0);
}

TEST_F(SoundAddon, ClockOnlyGoesForward) {
  ASSERT_EQ(LoadShot(0, 1), 1);
  OBSoundHost_SetTime(2.0);
  PlayVesselWaveOBSound3(0, 1, 0, 255, 0);
  OBSoundHost_SetTime(1.0);
  OBSoundHost_SetTime(std::numeric_limits<double>::quiet_NaN());
  // If infinity were accepted, the wave would be over at once; the step back and the NaN must
  // leave the clock at 2.0 as well.
  OBSoundHost_SetTime(std::numeric_limits<double>::infinity());
  EXPECT_NE(IsPlayingVesselWave3(0, 1), 0);
  OBSoundHost_SetTime(2.5);
  EXPECT_EQ(IsPlayingVesselWave3(0, 1), 0);
}

TEST_F(SoundAddon, VersionAndCallCount) {
  OBSoundHost_Reset();
  EXPECT_EQ(GetVersionOBSound3(), 35);
  EXPECT_EQ(IsPlayingRadioVesselWave(0), 0);
  // A call refused for its id is counted too, which makes three with the two above;
  // OBSoundHost_GetCallCount does not count itself.
  StopVesselWave3(-1, 1);
  EXPECT_EQ(OBSoundHost_GetCallCount(), 3);
}

}  // namespace
