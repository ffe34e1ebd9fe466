// A world with the project's class files and the built modules, for tests of whole builds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/world/kinematics.h"
#include "sim/world/world.h"

namespace test {

// Settings pointing at the build tree's modules and the source tree's class files.
sim::WorldSettings world_settings();

// Class names of the three builds.
extern const char *const kBuilds[3];

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new world, frozen by default (physics off) so tests place the state they need.
  void reset_world(bool physics = false);
  // Creates a vessel of `class_name` landed at the origin (status given) and makes it the focus.
  sim::Vessel *create(const std::string &class_name, const std::string &name = "Tavrin");
  sim::Vessel *create_in_flight(const std::string &class_name, double altitude, const sim::Vec3 &vel_local,
                                const std::string &name = "Tavrin");

  std::unique_ptr<sim::World> world;
};

}  // namespace test
