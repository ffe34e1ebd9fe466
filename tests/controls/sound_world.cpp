/*
 * Gives each sound test a world with the add-on loaded and gathers the add-on's events, as slot
 * and action, in one list shared by the whole process, which restart empties.
 */
#include "tests/controls/sound_world.h"

namespace test {
namespace {

void record(int, int slot, const char *what) { sound_events().push_back(std::to_string(slot) + " " + what); }

}  // namespace

std::vector<std::string> &sound_events() {
  static std::vector<std::string> events;
  return events;
}

void SoundWorldTest::SetUp() {
  HostTest::SetUp();
  restart();
}

void SoundWorldTest::TearDown() {
  sound.reset();
  HostTest::TearDown();
}

void SoundWorldTest::restart(bool physics, const std::string &data_dir) {
  // The sound host was built on the current world, so it goes before that world is reset.
  sound.reset();
  reset_world(physics);
  sound = std::make_unique<sim::SoundHost>(*world, TAVRIN_PLUGIN_DIR "/OrbiterSound.so", data_dir);
  sound_events().clear();
  sound->set_event_callback(record);
}

void SoundWorldTest::steps(int n) {
  for (int i = 0; i < n; ++i) world->step();
}

sim::Thruster *rotor(const sim::Vessel &v) {
  const sim::ThrusterGroup *g = v.group(THGROUP_HOVER);
  // Null if the hover group is absent or empty, so callers must check.
  return g && !g->thrusters.empty() ? g->thrusters.front() : nullptr;
}

void fly(sim::Vessel &v, double altitude, double speed) {
  sim::place_in_flight(v, 0.0, 0.0, altitude, 0.0, 0.0, 0.0, sim::Vec3(0, 0, speed));
}

}  // namespace test
