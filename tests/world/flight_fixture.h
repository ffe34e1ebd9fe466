// Worlds and vessels for the flight-model tests. Bodies are set up through the vessel interface,
// as a module's class set-up would, but without a module, so each test gives a body exactly the
// thrusters, drag and surfaces it needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/orbiter_api.h"
#include "sim/world/kinematics.h"
#include "sim/world/world.h"

namespace test {

const double kHeliEmpty = 15000.0;   // [kg]
const double kHeliFuel = 33000.0;    // [kg]
const double kRotorMax = 950000.0;   // [N]
const double kAttitudeMax = 99000.0; // [N]
const double kIsp = 50000.0;         // [m/s]

// A helicopter-like body with the module's physical values: rotor alone in the hover group,
// six attitude pairs 3 m from the centre, all drawing on one resource. No airfoils, so it flies on
// the drag over its cross sections and its rotational drag; no moment scales (the helicopter's
// have no effect on it, as it has airfoils).
struct Heli {
  sim::Vessel *v = nullptr;
  THRUSTER_HANDLE rotor = nullptr;
  PROPELLANT_HANDLE fuel = nullptr;
};

using sim::free_fall;

class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(60.0); }
  void TearDown() override { world.reset(); }

  // A world with physics on; class files from the test fixtures.
  void reset(double frame_rate);
  sim::Vessel *bare(const std::string &name = "body");
  Heli helicopter(const std::string &name = "heli");
  // The helicopter in focus, placed in flight at 800 m over 0.2 0.4 with some turn and drift.
  Heli focus_helicopter_in_flight();
  sim::Vessel *store(const std::string &name = "store");
  // A store placed landed in a fresh world and flown half a second: at rest on its springs.
  sim::Vessel *store_at_rest();
  VESSEL &api(sim::Vessel *v);   // the vessel interface over a host record
  void run(double seconds);      // whole frames at the current step length

  std::unique_ptr<sim::World> world;
  std::vector<std::unique_ptr<VESSEL>> apis_;
};

}  // namespace test
