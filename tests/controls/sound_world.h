// A frozen host world with the sound add-on loaded, its clock on the world's, and its events
// recorded; plus short helpers for the state tests read back from the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/world/sound_host.h"
#include "tests/support/host_fixture.h"

namespace test {

// The helicopter is the first vessel to connect in each world, so the add-on gives it id 0.
const int kSoundId = 0;

// What the add-on reported, in order, as "<slot> <what>" ("2 play", "1 stop").
std::vector<std::string> &sound_events();

class SoundWorldTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new world (and a fresh add-on reading its sounds from data_dir) in place of the current one.
  void restart(bool physics = false, const std::string &data_dir = TAVRIN_SOUND_DATA_DIR);

  OBSoundSlotState slot(int n) const { return sound->slot(kSoundId, n); }
  // Steps the world n frames.
  void steps(int n);
  // One key-down event for the focus vessel; returns the module's result.
  int press(DWORD key) { return world->key_event(key, true); }

  std::unique_ptr<sim::SoundHost> sound;
};

// The rotor: the only thruster of the hover group (null before the physical set-up exists).
sim::Thruster *rotor(const sim::Vessel &v);

// Places a landed vessel in flight at an altitude [m] with a forward speed [m/s].
void fly(sim::Vessel &v, double altitude, double speed = 0.0);

}  // namespace test
