// Cost of one clbkPostStep of each build against a frozen host, of the host calls that step
// makes when replayed on their own, and of one airfoil coefficient call.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/orbiter_api.h"
#include "sim/world/kinematics.h"
#include "sim/world/world.h"

namespace {

const char *const kBuilds[3] = {"TavrinArmed", "TavrinClean", "TavrinTanks"};

// A frozen world with one vessel of the build flying at 500 m, 50 m/s, rotor at full speed, so
// every section of the step has work to do.
struct Flying {
  std::unique_ptr<sim::World> world;
  sim::Vessel *v = nullptr;

  explicit Flying(const char *build) {
    sim::WorldSettings s;
    s.config_dir = TAVRIN_SOURCE_DIR "/config";
    s.module_dir = TAVRIN_MODULE_DIR;
    s.mesh_dir = TAVRIN_MESH_DIR;
    s.physics = false;
    world = std::make_unique<sim::World>(s);
    v = world->create_vessel("Tavrin", build, nullptr);
    world->focus = v;
    sim::place_in_flight(*v, 0.0, 0.0, 500.0, 0.3, 0.05, 0.1, sim::Vec3(0, -2, 50));
    for (int i = 0; i < 4; ++i) world->step();
    world->key_event(OAPI_KEY_G, true);
    for (int i = 0; i < 510; ++i) world->step();
  }
};

void BM_PostStep(benchmark::State &state) {
  Flying f(kBuilds[state.range(0)]);
  VESSEL2 *vessel = f.v->iface;
  for (auto _ : state) vessel->clbkPostStep(0.0, 0.0, 0.0);
  state.SetLabel(kBuilds[state.range(0)]);
}
BENCHMARK(BM_PostStep)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// The same step after the vessel's motion has moved, as it has in every frame of a flight: the
// answers the host keeps for the motion are worked out again once, then given from what is kept.
void BM_PostStepMoved(benchmark::State &state) {
  Flying f(kBuilds[state.range(0)]);
  VESSEL2 *vessel = f.v->iface;
  for (auto _ : state) {
    f.v->motion_changed();
    vessel->clbkPostStep(0.0, 0.0, 0.0);
  }
  state.SetLabel(kBuilds[state.range(0)]);
}
BENCHMARK(BM_PostStepMoved)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// The host's own share: the calls one step makes, replayed through the interface without the
// module's logic in between.
void BM_HostCallsOfOneStep(benchmark::State &state) {
  Flying f(kBuilds[state.range(0)]);
  f.world->journal.enabled = true;
  f.world->step();
  f.world->journal.enabled = false;
  VESSEL probe(f.v, 1);
  THRUSTER_HANDLE th = f.v->thrusters[0].get();
  std::vector<std::function<void()>> calls;
  double heading = 0.0;
  for (const auto &e : f.world->journal.entries) {
    const std::string &c = e.call;
    if (c == "GroundContact") calls.push_back([&] { benchmark::DoNotOptimize(probe.GroundContact()); });
    if (c == "SetThrusterMax0") calls.push_back([&] { probe.SetThrusterMax0(th, 99000.0); });
    if (c == "GetAirspeed") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetAirspeed()); });
    if (c == "GetAltitude") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetAltitude()); });
    if (c == "SetCW") calls.push_back([&] { probe.SetCW(0.3, 0.3, 2.0, 1.4); });
    if (c == "GetThrusterLevel") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetThrusterLevel(th)); });
    if (c == "SetThrusterLevel") calls.push_back([&] { probe.SetThrusterLevel(th, 0.01); });
    if (c == "SetAnimation") calls.push_back([&] { probe.SetAnimation(1, 0.5); });
    if (c == "GetNavmodeState") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetNavmodeState(1)); });
    if (c == "GetPitch") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetPitch()); });
    if (c == "GetBank") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetBank()); });
    if (c == "GetAOA") calls.push_back([&] { benchmark::DoNotOptimize(probe.GetAOA()); });
    if (c == "SetCameraOffset") calls.push_back([&] { probe.SetCameraOffset(_V(0, 0.05, 2.7)); });
  }
  // the calls the journal does not record
  calls.push_back([&] { benchmark::DoNotOptimize(oapiGetFocusHeading(&heading)); });
  for (int i = 0; i < 3; ++i) calls.push_back([] { benchmark::DoNotOptimize(oapiGetTimeAcceleration()); });
  for (auto _ : state)
    for (const auto &c : calls) c();
  state.counters["calls"] = static_cast<double>(calls.size());
  state.SetLabel(kBuilds[state.range(0)]);
}
BENCHMARK(BM_HostCallsOfOneStep)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

// One coefficient call over a spread of angles, through the pointer the host holds.
void BM_Coefficients(benchmark::State &state) {
  Flying f("TavrinClean");
  const AirfoilCoeffFunc cf = f.v->airfoils[state.range(0)].cf;
  std::vector<double> angles;
  for (int i = 0; i < 1024; ++i) angles.push_back(-3.14 + 6.28 * i / 1023.0);
  size_t k = 0;
  double cl, cm, cd;
  for (auto _ : state) {
    cf(angles[k], 0.2, 1e7, &cl, &cm, &cd);
    benchmark::DoNotOptimize(cl);
    benchmark::DoNotOptimize(cm);
    benchmark::DoNotOptimize(cd);
    k = (k + 1) & 1023;
  }
  state.SetLabel(state.range(0) == 0 ? "vertical" : "horizontal");
}
BENCHMARK(BM_Coefficients)->DenseRange(0, 1)->Unit(benchmark::kNanosecond);

// The host's induced-drag function alone, which each coefficient call makes once.
void BM_HostInducedDrag(benchmark::State &state) {
  std::vector<double> lifts;
  for (int i = 0; i < 1024; ++i) lifts.push_back(-0.5 + i / 1023.0);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(oapiGetInducedDrag(lifts[k], 2.266, 0.6));
    k = (k + 1) & 1023;
  }
}
BENCHMARK(BM_HostInducedDrag)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
