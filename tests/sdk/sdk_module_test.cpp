// The modules built against the simulator's headers (by the SdkBuild test) in the host: they load
// through the module library they were linked with and make exactly the calls of the modules of
// the default build.
#include <string>
#include <vector>

#include "sound_test_support.h"
#include "tests/support/host_fixture.h"

namespace {

// Engine start, a few steps of spool-up and the engine stop, all with the physics frozen; every
// host call the module made on the way.
std::vector<std::string> start_and_stop(sim::World &w, const std::string &class_name) {
  w.journal.enabled = true;
  sim::Vessel *v = w.create_vessel("Tavrin", class_name, nullptr);
  w.focus = v;
  w.key_event(OAPI_KEY_G, true);
  for (int i = 0; i < 20; ++i) w.step();
  w.key_event(OAPI_KEY_G, true);
  w.step();
  std::vector<std::string> out;
  for (const auto &e : w.journal.entries) out.push_back(e.vessel + " " + e.call + " " + e.args);
  return out;
}

TEST(SdkModuleTest, LoadsAndCallsTheHostAsTheDefaultBuildDoes) {
  soundtest::ScopedWorkDir work;   // where the module writes its sound-connection log
  test::TempDir config;
  for (const char *b : test::kBuilds)
    config.write(std::string(b) + ".cfg", std::string("Module = lib") + b + "\n");

  for (const char *b : test::kBuilds) {
    SCOPED_TRACE(b);
    std::vector<std::string> reference;
    {
      sim::World w(test::world_settings());
      reference = start_and_stop(w, b);
    }
    sim::WorldSettings s = test::world_settings();
    s.config_dir = config.path();
    s.module_dir = SDK_MODULE_DIR;
    sim::World w(s);
    EXPECT_EQ(start_and_stop(w, b), reference);
    ASSERT_EQ(w.registered_modules.size(), 1u) << "the module entry ran";
    EXPECT_EQ(w.module(std::string("lib") + b).version, 20060425);
  }
}

// The missile's set-up and its first steps with the physics frozen; every host call on the way.
std::vector<std::string> missile_calls(sim::World &w, const std::string &class_name) {
  w.journal.enabled = true;
  w.create_vessel("Missile", class_name, nullptr);
  for (int i = 0; i < 5; ++i) w.step();
  std::vector<std::string> out;
  for (const auto &e : w.journal.entries) out.push_back(e.vessel + " " + e.call + " " + e.args);
  return out;
}

TEST(SdkModuleTest, TheMissileCallsTheHostAsTheDefaultBuildsDoes) {
  test::TempDir config;
  config.write("Missile.cfg", "Module = libStryvelMissile\n");
  config.write("HostMissile.cfg", "Module = StryvelMissile\n");
  std::vector<std::string> reference;
  {
    sim::WorldSettings s = test::world_settings();
    s.config_dir = config.path();
    s.physics = false;
    sim::World w(s);
    reference = missile_calls(w, "HostMissile");
  }
  sim::WorldSettings s = test::world_settings();
  s.config_dir = config.path();
  s.module_dir = SDK_MODULE_DIR;
  s.physics = false;
  sim::World w(s);
  EXPECT_EQ(missile_calls(w, "Missile"), reference);
  EXPECT_EQ(w.module("libStryvelMissile").version, 20060425);
}

}  // namespace
