// The host's warnings about simulator pitfalls: one line per vessel class and pitfall.
#include <algorithm>
#include <string>

#include "host/orbiter_api.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

void no_coefficients(double, double, double, double *cl, double *cm, double *cd) { *cl = *cm = *cd = 0.0; }

class PitfallTest : public FlightTest {
 protected:
  // Two vessels of one class, as a module's class set-up sees them.
  void SetUp() override {
    FlightTest::SetUp();
    a = world->create_vessel("a", "TestStore", nullptr);
    b = world->create_vessel("b", "TestStore", nullptr);
  }
  int lines(const std::string &text) const {
    return static_cast<int>(std::count_if(world->log.begin(), world->log.end(), [&](const std::string &l) {
      return l.find("pitfall: TestStore: ") == 0 && l.find(text) != std::string::npos;
    }));
  }
  void airfoil(sim::Vessel *v) { api(v).CreateAirfoil(LIFT_VERTICAL, _V(0, 0, 0), no_coefficients, 1, 1, 1); }

  sim::Vessel *a = nullptr, *b = nullptr;
};

TEST_F(PitfallTest, BankMomentScaleIsObsoleteOnceForTheClass) {
  for (sim::Vessel *v : {a, b, a}) api(v).SetBankMomentScale(1e-4);
  EXPECT_EQ(lines("Obsolete API function used: SetBankMomentScale"), 1);
  EXPECT_EQ(a->yaw_moment_scale, 1e-4);
}

// SetCW, the moment scales and the trim scale do nothing on a vessel with airfoils, whichever
// comes first; without airfoils they are the vessel's model and nothing is written.
TEST_F(PitfallTest, BodyModelCallsOnAVesselWithAirfoils) {
  api(a).SetCW(1, 1, 1, 1);
  api(a).SetTrimScale(0.1);
  EXPECT_EQ(lines("airfoils"), 0);
  airfoil(a);
  EXPECT_EQ(lines("SetCW on a vessel with airfoils"), 1);
  airfoil(b);
  api(b).SetPitchMomentScale(1e-4);
  api(b).SetCW(1, 1, 1, 1);
  EXPECT_EQ(lines("airfoils"), 1);   // the class has had its line
}

TEST_F(PitfallTest, TouchdownPointsBeforeTheEmptyMass) {
  api(a).SetEmptyMass(500.0);
  api(a).SetTouchdownPoints(_V(0, -1, 1), _V(-1, -1, -1), _V(1, -1, -1));
  EXPECT_EQ(lines("SetTouchdownPoints before SetEmptyMass"), 0);
  api(b).SetTouchdownPoints(_V(0, -1, 1), _V(-1, -1, -1), _V(1, -1, -1));
  api(b).SetEmptyMass(500.0);
  EXPECT_EQ(lines("SetTouchdownPoints before SetEmptyMass"), 1);
}

// A vessel interface that releases a store from one of its step callbacks.
class Releaser : public VESSEL2 {
 public:
  Releaser(OBJHANDLE h, bool in_post_step) : VESSEL2(h), post_(in_post_step) {}
  void clbkPreStep(double, double, double) override {
    if (!post_) release();
  }
  void clbkPostStep(double, double, double) override {
    if (post_) release();
  }

 private:
  void release() {
    const std::string name = (post_ ? "late" : "early") + std::to_string(count_++);
    oapiCreateVesselEx(name.c_str(), "TestStore", nullptr);
  }
  bool post_;
  int count_ = 0;
};

TEST_F(PitfallTest, VesselCreatedInsidePostStepNamesTheCreatorsClass) {
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "post-step" : "pre-step");
    Releaser r(static_cast<OBJHANDLE>(a), post);
    world->set_module_object(*a, &r);
    world->step();
    world->step();
    world->set_module_object(*a, nullptr);
    EXPECT_EQ(lines("vessel late0 created inside clbkPostStep"), post ? 1 : 0);
    EXPECT_EQ(lines("created inside clbkPostStep"), post ? 1 : 0);   // once for the class
  }
  for (const char *name : {"early0", "early1", "late0", "late1"}) EXPECT_NE(world->find_vessel(name), nullptr) << name;
}

}  // namespace
}  // namespace test
