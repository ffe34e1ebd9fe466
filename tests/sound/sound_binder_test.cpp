// The module's binder, against no add-on, incomplete copies of it, and the real one.
//
// Which add-on is loaded and the binder's log count are process-wide, so every test runs its
// body in a child process of its own, in a fresh working directory.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "host/orbiter_sound.h"
#include "sound_addon.h"
#include "sound_test_support.h"

namespace {

using soundtest::ReadText;
using soundtest::ScopedWorkDir;
using soundtest::WriteText;
using soundtest::WriteWave;

// A relative name, so the log lands in the working directory, which the fixture makes a fresh
// folder.
const char *const kLogFile = "OrbiterSound_Log.txt";
const char *const kMsgNullHandle =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL3: A vessel passed a NULL handle to this function";
const char *const kMsgNotLoaded =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL3: Unable to connect to OrbiterSound 3.5 - not installed or activated";
const char *const kMsgRoutinesMissing =
    "ERR02= ConnectToOrbiterSoundDLL3: Unable to find routines missing OrbiterSound3.5 ?";
const char *const kMsgNoGetId = "ERR03= unable to connect to GetMyID, Older OrbiterSound.dll ?";

// The header appears once at the top of a new file; LogEntry frames each message below it. Tests
// compare the whole file, so these strings must match the binder's output byte for byte.
std::string LogHeader() { return "Orbiter Sound Log Started\n" + std::string(29, '*') + "\n\n"; }
std::string LogEntry(const std::string &msg) { return std::string(38, '-') + "\n" + msg + "\n\n"; }

std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs body in a child process and fails the test when any expectation in the child failed.
void InChild(const std::function<void()> &body) {
  // Anything still buffered here would be copied by fork and printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    // A fatal assertion in body returns only from the lambda, so control still gets here. _exit
    // flushes no stdio buffers, hence the explicit flush, and it runs no destructors, so only the
    // parent tears down the fixture. HasFailure also sees failures recorded before the fork, since
    // the child inherits them.
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "expectations failed in the child (see above)";
}

// The add-on's host control, reached through the copy the child loaded.
struct Addon {
  void *lib = nullptr;
  void (*set_data_dir)(const char *) = nullptr;
  void (*set_time)(double) = nullptr;
  int (*get_slot)(int, int, OBSoundSlotState *) = nullptr;
  int (*get_option)(int, int) = nullptr;
  int (*call_count)() = nullptr;

  explicit Addon(const char *path) {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. The handle is not
    // closed, so the add-on stays loaded until the child exits.
    lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
      ADD_FAILURE() << dlerror();
      // The pointers all stay null, so ok() is false and the test stops before calling through
      // them.
      return;
    }
    Bind("OBSoundHost_SetDataDir", set_data_dir);
    Bind("OBSoundHost_SetTime", set_time);
    Bind("OBSoundHost_GetSlot", get_slot);
    Bind("OBSoundHost_GetOption", get_option);
    Bind("OBSoundHost_GetCallCount", call_count);
  }

  // Fn is deduced from the member passed in, so the cast follows the member's declared signature.
  // A missing symbol fails the test but lets the remaining ones be tried.
  template <typename Fn>
  void Bind(const char *name, Fn &out) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    if (out == nullptr) ADD_FAILURE() << "no " << name;
  }

  bool ok() const { return lib && set_data_dir && set_time && get_slot && get_option && call_count; }
};

// Every forwarder, with arguments that are valid unless an argument says otherwise.
int CallsReturningNonZero(int id, int slot, int option) {
  char name[] = "Sound\\Shot.wav";
  int nonzero = 0;
  // Each comparison adds 0 or 1, so a total of 0 means that all nine calls returned zero, and a
  // negative result cannot cancel a positive one.
  nonzero += LoadVesselWaveOBSound3(id, slot, name, 2) != 0;
  nonzero += PlayVesselWaveOBSound3(id, slot, 1, 255, 0) != 0;
  nonzero += PlayVesselExclusiveWaveOBSound3(id, slot, 1, 255, 0) != 0;
  nonzero += StopVesselWave3(id, slot) != 0;
  nonzero += IsPlayingVesselWave3(id, slot) != 0;
  nonzero += IsPlayingRadioVesselWave(id) != 0;
  nonzero += SoundOption3(id, option, 0) != 0;
  nonzero += SetFrequency(id, slot, 11025) != 0;
  nonzero += ReplaceStockOBSound3(id, 0, name) != 0;
  return nonzero;
}

class SoundBinder : public ::testing::Test {
 protected:
  // Built in the parent before the fork, so each child of a test starts in the same folder and
  // sees files left by an earlier one.
  ScopedWorkDir work_;
  int vessel_ = 0;  // any non-null address stands for a vessel handle
};

TEST_F(SoundBinder, WithoutTheAddonConnectionFailsOnceAndEveryCallReturnsZero) {
  InChild([&] {
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), -1);
    EXPECT_EQ(ReadText(kLogFile), LogHeader() + LogEntry(kMsgNotLoaded));
    EXPECT_EQ(CallsReturningNonZero(0, 1, 1), 0);
    EXPECT_EQ(GetVersionOBSound3(), 0);
  });
}

TEST_F(SoundBinder, NullHandleIsLoggedAndTheHeaderWrittenOnlyForANewFile) {
  InChild([&] {
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(nullptr), -1);
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(nullptr), -1);
    EXPECT_EQ(ReadText(kLogFile), LogHeader() + Repeat(LogEntry(kMsgNullHandle), 2));
  });
  // The parent never calls the binder itself, so the second child starts with a fresh log count
  // and differs only in finding an existing file.
  WriteText(kLogFile, "older run\n");
  InChild([&] {
    ConnectToOrbiterSoundDLL3(nullptr);
    EXPECT_EQ(ReadText(kLogFile), "older run\n" + LogEntry(kMsgNullHandle));
  });
}

TEST_F(SoundBinder, LogHoldsAtMost101MessagesPerLoad) {
  InChild([&] {
    // The return value stays -1 after the log is full: calls 102 to 150 fail just the same but add
    // no entry.
    for (int i = 0; i < 150; ++i) EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), -1);
    EXPECT_EQ(ReadText(kLogFile), LogHeader() + Repeat(LogEntry(kMsgNotLoaded), 101));
  });
}

TEST_F(SoundBinder, MessagesThatCannotBeWrittenAreDroppedUncounted) {
  ASSERT_EQ(mkdir(kLogFile, 0700), 0);  // a folder in the log file's place cannot be opened
  InChild([&] {
    for (int i = 0; i < 150; ++i) EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), -1);
    ASSERT_EQ(rmdir(kLogFile), 0);
    // The 150 lost messages exceed the limit of 101, so this one could not appear if they had been
    // counted. The header comes with it because the file is new.
    ConnectToOrbiterSoundDLL3(nullptr);
    EXPECT_EQ(ReadText(kLogFile), LogHeader() + LogEntry(kMsgNullHandle));
  });
}

TEST_F(SoundBinder, IncompleteAddonIsRefused) {
  const struct {
    const char *library;
    const char *message;
  } cases[] = {{SOUND_ADDON_NO_SETFREQUENCY_PATH, kMsgRoutinesMissing}, {SOUND_ADDON_NO_GETID_PATH, kMsgNoGetId}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.library);
    // Both cases share one folder; a log left by the first would suppress the header expected in
    // the second.
    std::remove(kLogFile);
    InChild([&] {
      Addon addon(c.library);
      ASSERT_TRUE(addon.ok());
      EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), -1);
      EXPECT_EQ(ReadText(kLogFile), LogHeader() + LogEntry(c.message));
      // Nothing was bound, so not even valid calls reach it.
      EXPECT_EQ(CallsReturningNonZero(0, 1, 1), 0);
      EXPECT_EQ(GetVersionOBSound3(), 0);
      EXPECT_EQ(addon.call_count(), 0);
    });
  }
}

TEST_F(SoundBinder, ConnectedCallsReachTheAddon) {
  InChild([&] {
    Addon addon(SOUND_ADDON_PATH);
    ASSERT_TRUE(addon.ok());
    addon.set_data_dir(work_.path().c_str());
    WriteWave(work_.path() + "/Sound/Vessel/Shot.wav", 11025, 22050);  // 0.5 s
    int other_vessel = 0;
    // Ids follow the order of connection and belong to the handle: the first vessel gets 0, the
    // second 1, and connecting the first again returns its 0.
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), 0);
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(&other_vessel), 1);
    EXPECT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), 0);
    EXPECT_EQ(GetVersionOBSound3(), 35);

    // Backslashes here, though the file was written with forward slashes; the add-on finds it
    // under the data folder and reports the name as given.
    char name[] = "Sound\\Vessel\\Shot.wav";
    EXPECT_EQ(LoadVesselWaveOBSound3(0, 2, name, 3), 1);
    OBSoundSlotState s{};
    ASSERT_EQ(addon.get_slot(0, 2, &s), 1);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.playmode, 3);
    EXPECT_STREQ(s.file, name);

    EXPECT_EQ(PlayVesselWaveOBSound3(0, 2, 0, 200, 0), 1);
    EXPECT_NE(IsPlayingVesselWave3(0, 2), 0);
    // The clock moves only when set, so no real waiting is needed. At exactly 0.5 s the wave
    // already counts as finished.
    addon.set_time(0.5);
    EXPECT_EQ(IsPlayingVesselWave3(0, 2), 0);
    PlayVesselWaveOBSound3(0, 2, 1, 220, 14060);
    // Replaces the 14060 given at the start of play and leaves the volume of 220 alone.
    EXPECT_EQ(SetFrequency(0, 2, 15000), 1);
    ASSERT_EQ(addon.get_slot(0, 2, &s), 1);
    EXPECT_EQ(s.volume, 220);
    EXPECT_EQ(s.frequency, 15000);
    EXPECT_EQ(StopVesselWave3(0, 2), 1);
    EXPECT_EQ(IsPlayingVesselWave3(0, 2), 0);
    EXPECT_EQ(SoundOption3(0, 13, 1), 1);
    EXPECT_EQ(addon.get_option(0, 13), 1);

    struct stat st;
    EXPECT_NE(stat(kLogFile, &st), 0) << "a good connection writes no log";
  });
}

TEST_F(SoundBinder, OutOfRangeArgumentsNeverReachTheAddon) {
  InChild([&] {
    Addon addon(SOUND_ADDON_PATH);
    ASSERT_TRUE(addon.ok());
    ASSERT_EQ(ConnectToOrbiterSoundDLL3(&vessel_), 0);
    // Values just outside the limits: ids -1 and 60, slots 0 and 61, options 0 and 18, then a
    // negative slot and option.
    const struct {
      int id, slot, option;
    } cases[] = {{-1, 1, 1}, {60, 1, 1}, {0, 0, 0}, {0, 61, 18}, {0, -1, -1}};
    for (const auto &c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.slot) + " " + std::to_string(c.option));
      // The count runs on through the cases, so each is measured as a difference. The two calls
      // that get through with id 0 are IsPlayingRadioVesselWave and ReplaceStockOBSound3.
      const int before = addon.call_count();
      EXPECT_EQ(CallsReturningNonZero(c.id, c.slot, c.option), 0);
      // With a valid id, the two routines that take no slot or option do get through.
      EXPECT_EQ(addon.call_count() - before, c.id == 0 ? 2 : 0);
    }
    // The highest accepted values: slot 60, id 59, option 17. The first call returns 0 either way,
    // so only the count shows that it got through. Id 59 was never handed out, so the binder
    // checks the range, not whether a vessel holds the id.
    const int before = addon.call_count();
    EXPECT_EQ(IsPlayingVesselWave3(0, 60), 0);
    EXPECT_EQ(SoundOption3(59, 17, 1), 1);
    EXPECT_EQ(addon.call_count() - before, 2);
  });
}

}  // namespace
