// Flying without the sound add-on: the module connects to nothing, logs that once, and does to
// the host exactly what it does with the add-on loaded.
//
// A program of its own, which loads the add-on only through a world's SoundHost: each test
// starts with no add-on in the process and leaves none behind.
#include <dlfcn.h>

#include <string>

#include "sound_test_support.h"
#include "tests/controls/sound_world.h"

namespace {

const char *const kNotInstalled =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL3: Unable to connect to OrbiterSound 3.5 - not installed or activated";

std::string one_message_log(const std::string &message) {
  return "Orbiter Sound Log Started\n" + std::string(29, '*') + "\n\n" + std::string(38, '-') + "\n" + message + "\n\n";
}

// The host calls that change something (queries left out: without the add-on the start sound
// never reads as playing, so the engine-sound section asks for the rotor level and the camera
// more often).
bool is_query(const std::string &call) {
  return call.compare(0, 3, "Get") == 0 || call.compare(0, 7, "oapiGet") == 0 || call == "oapiCameraInternal";
}

std::vector<std::string> changes(const sim::Journal &j) {
  std::vector<std::string> out;
  for (const auto &e : j.entries)
    if (!is_query(e.call)) out.push_back(e.vessel + " " + e.call + " " + e.args);
  return out;
}

// Engine start, the spool-up and every build's store keys, under the host's physics; what the
// module did to the host, and where the helicopter ended up.
std::vector<std::string> fly_build(sim::World &w, const char *build) {
  w.journal.enabled = true;
  sim::Vessel *v = w.create_vessel("Tavrin", build, nullptr);
  sim::place_in_flight(*v, 0.0, 0.0, 50.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
  w.focus = v;
  w.key_event(OAPI_KEY_G, true);
  for (int i = 0; i < 300; ++i) w.step();
  w.key_event(OAPI_KEY_J, true);
  w.key_event(OAPI_KEY_K, true);
  for (int i = 0; i < 3; ++i) w.step();
  w.key_event(OAPI_KEY_G, true);
  w.step();
  std::vector<std::string> out = changes(w.journal);
  for (const auto &other : w.vessels)
    out.push_back(other->name + " at " + sim::jnum(other->pos.x()) + " " + sim::jnum(other->pos.y()) + " " +
                  sim::jnum(other->pos.z()) + " moving " + sim::jnum(other->vel.norm()));
  return out;
}

TEST(SoundAbsentTest, FlightIsUnaffectedAndTheLogHasOneConnectionMessage) {
  soundtest::ScopedWorkDir work;
  std::vector<std::string> without[3];
  for (int b = 0; b < 3; ++b) {
    sim::World w(test::world_settings());
    without[b] = fly_build(w, test::kBuilds[b]);
    if (b == 0) {
      EXPECT_EQ(soundtest::ReadText("OrbiterSound_Log.txt"), one_message_log(kNotInstalled));
    }
  }
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(test::kBuilds[b]);
    sim::World w(test::world_settings());
    sim::SoundHost sound(w, TAVRIN_PLUGIN_DIR "/OrbiterSound.so", TAVRIN_SOUND_DATA_DIR);
    const std::vector<std::string> with = fly_build(w, test::kBuilds[b]);
    EXPECT_EQ(with, without[b]);
    EXPECT_EQ(sound.slot(test::kSoundId, 1).loaded, 1);
  }
}

// How long the add-on stays loaded is the host's decision alone: once a world that had it (and
// a connected helicopter) is gone, a helicopter of the next world finds no add-on.
TEST(SoundAbsentTest, AnAddonTheHostHasUnloadedIsNotFoundAgain) {
  soundtest::ScopedWorkDir work;
  {
    sim::World w(test::world_settings());
    sim::SoundHost sound(w, TAVRIN_PLUGIN_DIR "/OrbiterSound.so", TAVRIN_SOUND_DATA_DIR);
    w.create_vessel("Tavrin", "TavrinClean", nullptr);
    EXPECT_EQ(sound.slot(test::kSoundId, 1).loaded, 1) << "connected";
  }
  EXPECT_EQ(dlopen("OrbiterSound.so", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the add-on was unloaded";
  {
    sim::World w(test::world_settings());
    w.create_vessel("Tavrin", "TavrinClean", nullptr);
  }
  EXPECT_EQ(soundtest::ReadText("OrbiterSound_Log.txt"), one_message_log(kNotInstalled));
}

}  // namespace
