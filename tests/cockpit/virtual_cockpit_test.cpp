// Entering the virtual cockpit, and the camera tilt every step.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "tests/flight/step_fixture.h"

namespace {

using ::testing::ElementsAre;
using sim::Vec3;

class VirtualCockpitTest : public test::StepTest {
 protected:
  // Flight with the given angle of attack [rad] and bank [rad].
  void flight(double aoa, double bank) {
    // Positive aoa points the velocity below the nose, so y is minus the sine: 0.1 rad gives about
    // -4.99 in y and 49.75 in z. Sine and cosine keep the speed at 50 for any angle.
    sim::place_in_flight(*v, 0.0, 0.0, 500.0, 0.0, 0.0, bank, Vec3(0, -std::sin(aoa), std::cos(aoa)) * 50.0);
  }
};

TEST_F(VirtualCockpitTest, CameraTiltsWithAngleOfAttackAndBank) {
  // The rows follow tilt = 0.2 * aoa, held within 0.03, and x = -0.1 * bank, held within 0.05. For
  // aoa 0.1 the tilt is 0.02, so y is 0.03 or 0.07; aoa 0.15 just reaches the limit and 0.5 is cut
  // to it.
  const struct {
    double aoa, bank;
    double x, y_down, y_up;   // y_down: 0.05 - tilt (Armed, Tanks); y_up: 0.05 + tilt (Clean)
  } cases[] = {
      {0.0, 0.0, 0.0, 0.05, 0.05},     {0.1, 0.0, 0.0, 0.03, 0.07},    {0.5, 0.0, 0.0, 0.02, 0.08},
      {-0.5, 0.0, 0.0, 0.08, 0.02},    {0.0, 0.3, -0.03, 0.05, 0.05},  {0.0, -1.0, 0.05, 0.05, 0.05},
      {0.0, 1.0, -0.05, 0.05, 0.05},   {0.15, 0.5, -0.05, 0.02, 0.08},
  };
  for (const char *b : test::kBuilds) {
    reset_world();
    v = create(b);
    const bool up = std::string(b) == "TavrinClean";
    // The cases share one vessel without a reset, so a single step must reach the full offset
    // whatever the previous case left behind.
    for (const auto &c : cases) {
      flight(c.aoa, c.bank);
      steps(1);
      const Vec3 want(c.x, up ? c.y_up : c.y_down, 2.7);
      EXPECT_LT((v->camera_offset - want).norm(), 1e-12)
          << b << " aoa " << c.aoa << " bank " << c.bank << ": (" << v->camera_offset.transpose() << ")";
    }
  }
}

TEST_F(VirtualCockpitTest, EnteringSetsCameraHeadRoomAndDisplays) {
  const struct {
    const char *build;
    DWORD cockpit;
  } builds[] = {{"TavrinArmed", 2}, {"TavrinClean", 1}, {"TavrinTanks", 1}};
  for (const auto &b : builds) {
    reset_world();
    v = create(b.build);
    SCOPED_TRACE(b.build);
    EXPECT_TRUE(v->iface->clbkLoadVC(7)) << "any position id";
    EXPECT_EQ(v->camera_offset, Vec3(0, 1.467, 6.782));
    EXPECT_EQ(v->camera_shift[0], Vec3(0, 0, 0.1));
    EXPECT_EQ(v->camera_shift[1], Vec3(-0.2, 0, 0));
    EXPECT_EQ(v->camera_shift[2], Vec3(0.2, 0, 0));
    // ASSERT ends the test if no HUD was registered, as the checks below read its record.
    ASSERT_TRUE(v->hud_registered);
    EXPECT_EQ(v->hud.nmesh, b.cockpit);
    EXPECT_EQ(v->hud.ngroup, 183u);
    EXPECT_EQ(sim::to_vec(v->hud.hudcnt), Vec3(0, 0.3, 4.1));
    EXPECT_EQ(v->hud.size, 1.2);
    for (int m : {MFD_LEFT, MFD_RIGHT}) {
      ASSERT_TRUE(v->mfd_registered[m]);
      EXPECT_EQ(v->mfd[m].nmesh, b.cockpit);
      EXPECT_EQ(v->mfd[m].ngroup, m == MFD_LEFT ? 135u : 136u);
    }
    steps(1);
    // The largest tilts in the table above are 0.05 in x and 0.03 in y, about 0.058 together, so
    // 0.06 admits them but fails if the entry offset is still in place.
    EXPECT_LT((v->camera_offset - Vec3(0, 0.05, 2.7)).norm(), 0.06) << "the next step tilts it near the eye point";
  }
}

// The display records are filled on the first entry in the module; later entries, by this
// vessel or another, hand the host the same records.
TEST_F(VirtualCockpitTest, LaterEntriesRegisterTheSameRecords) {
  v = create("TavrinArmed", "First");
  world->journal.enabled = true;
  world->enter_cockpit();
  world->enter_cockpit();
  create("TavrinArmed", "Second");
  // Drops the calls of the first vessel's entries, so the lists below hold just the two entries
  // that follow.
  world->journal.clear();
  world->enter_cockpit();
  world->enter_cockpit();
  EXPECT_THAT(world->journal.args_of("oapiVCRegisterMFD"),
              ElementsAre("0, 2, 135", "1, 2, 136", "0, 2, 135", "1, 2, 136"));
  EXPECT_THAT(world->journal.args_of("oapiVCRegisterHUD"),
              ElementsAre(testing::StartsWith("2, 183, "), testing::StartsWith("2, 183, ")));
}

}  // namespace
