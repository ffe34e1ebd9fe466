/*
 * Gives tests a simulated world to work in. The test framework calls SetUp before a test body and
 * TearDown after it, and a test may call reset_world between them for a new start. create and
 * create_in_flight add a vessel to that world, place it, then make it the focus.
 */
#include "tests/support/host_fixture.h"

namespace test {

const char *const kBuilds[3] = {"TavrinArmed", "TavrinClean", "TavrinTanks"};

sim::WorldSettings world_settings() {
  sim::WorldSettings s;
  s.config_dir = TAVRIN_SOURCE_DIR "/config";
  s.module_dir = TAVRIN_MODULE_DIR;
  s.mesh_dir = TAVRIN_MESH_DIR;
  return s;
}

void HostTest::SetUp() { reset_world(); }

void HostTest::TearDown() { world.reset(); }

void HostTest::reset_world(bool physics) {
  // The old world goes first; assignment alone would build the new one while the old still lived.
  world.reset();
  sim::WorldSettings s = world_settings();
  s.physics = physics;
  world = std::make_unique<sim::World>(s);
}

sim::Vessel *HostTest::create(const std::string &class_name, const std::string &name) {
  sim::Vessel *v = world->create_vessel(name, class_name, nullptr);
  sim::place_landed(*v, 0.0, 0.0, 0.0);
  world->focus = v;
  return v;
}

sim::Vessel *HostTest::create_in_flight(const std::string &class_name, double altitude, const sim::Vec3 &vel_local,
                                        const std::string &name) {
  sim::Vessel *v = world->create_vessel(name, class_name, nullptr);
  sim::place_in_flight(*v, 0.0, 0.0, altitude, 0.0, 0.0, 0.0, vel_local);
  world->focus = v;
  return v;
}

}  // namespace test
