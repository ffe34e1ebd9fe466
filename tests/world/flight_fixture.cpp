/*
 * Builds a simulated world, puts hand-made or class-based vessels in it and steps it frame by
 * frame. The world owns the vessels, and the fixture keeps one interface object for each vessel
 * asked about, so a reset invalidates pointers and references handed out earlier. Creating a
 * vessel also gives it the focus, so the latest one made holds it.
 */
#include "tests/world/flight_fixture.h"

#include <cmath>

namespace test {

void FlightTest::reset(double frame_rate) {
  // The interfaces hold handles to the old world's vessels, so they go before the world that owns
  // them.
  apis_.clear();
  // Destroyed first, so the old and new worlds do not exist side by side.
  world.reset();
  sim::WorldSettings s;
  s.config_dir = TAVRIN_SOURCE_DIR "/tests/fixtures/config";
  s.module_dir = TAVRIN_MODULE_DIR;
  s.mesh_dir = TAVRIN_MESH_DIR;
  s.frame_rate = frame_rate;
  world = std::make_unique<sim::World>(s);
}

sim::Vessel *FlightTest::bare(const std::string &name) {
  world->vessels.push_back(std::make_unique<sim::Vessel>(*world, name, nullptr));
  sim::Vessel *v = world->vessels.back().get();
  world->focus = v;
  return v;
}

VESSEL &FlightTest::api(sim::Vessel *v) {
  // One interface per vessel: repeated calls return the same object, and its reference survives
  // growth of the list.
  for (auto &a : apis_)
    if (a->GetHandle() == v) return *a;
  apis_.push_back(std::make_unique<VESSEL>(static_cast<OBJHANDLE>(v)));
  return *apis_.back();
}

Heli FlightTest::helicopter(const std::string &name) {
  Heli h;
  h.v = bare(name);
  VESSEL &a = api(h.v);
  a.SetSize(8.0);
  // Must precede the touchdown points, whose stiffness is taken from the empty mass at that
  // moment: 20 x 15000 = 300000 per point.
  a.SetEmptyMass(kHeliEmpty);
  a.SetCW(0.3, 0.3, 2.0, 1.4);
  a.SetCrossSections(_V(53.0, 186.9, 25.9));
  a.SetRotDrag(_V(3.5, 3.5, 3.5));
  a.SetPMI(_V(15.5, 22.1, 7.7));
  a.SetTouchdownPoints(_V(0.0, -2.75, 9.0), _V(-4.0, -1.45, -5.0), _V(4.0, -1.45, -5.0));
  h.fuel = a.CreatePropellantResource(kHeliFuel, -1.0, 1.0);
  h.rotor = a.CreateThruster(_V(0, 0, 0), _V(0, 1, 0), kRotorMax, h.fuel, kIsp, 0.0, 101400.0);
  a.CreateThrusterGroup(&h.rotor, 1, THGROUP_HOVER);
  struct Pair {
    VECTOR3 pos0, dir0, pos1, dir1;
    THGROUP_TYPE group;
  };
  const Pair pairs[] = {
      {_V(0, 0, 3), _V(0, 1, 0), _V(0, 0, -3), _V(0, -1, 0), THGROUP_ATT_PITCHUP},
      {_V(0, 0, -3), _V(0, 1, 0), _V(0, 0, 3), _V(0, -1, 0), THGROUP_ATT_PITCHDOWN},
      {_V(0, -3, 0), _V(1, 0, 0), _V(0, 3, 0), _V(-1, 0, 0), THGROUP_ATT_BANKLEFT},
      {_V(0, 3, 0), _V(1, 0, 0), _V(0, -3, 0), _V(-1, 0, 0), THGROUP_ATT_BANKRIGHT},
      {_V(0, 0, -3), _V(1, 0, 0), _V(0, 0, 3), _V(-1, 0, 0), THGROUP_ATT_YAWLEFT},
      {_V(0, 0, 3), _V(1, 0, 0), _V(0, 0, -3), _V(-1, 0, 0), THGROUP_ATT_YAWRIGHT},
  };
  for (const Pair &p : pairs) {
    // Equal and opposite forces on opposite arms turn the body without pushing it: at most 2 x 3 m
    // x 99000 N = 594000 N m.
    THRUSTER_HANDLE th[2] = {a.CreateThruster(p.pos0, p.dir0, kAttitudeMax, h.fuel, kIsp, 0.0, 101400.0),
                             a.CreateThruster(p.pos1, p.dir1, kAttitudeMax, h.fuel, kIsp, 0.0, 101400.0)};
    a.CreateThrusterGroup(th, 2, p.group);
  }
  return h;
}

sim::Vessel *FlightTest::store(const std::string &name) {
  sim::Vessel *v = world->create_vessel(name, "TestStore", nullptr);
  world->focus = v;
  return v;
}

Heli FlightTest::focus_helicopter_in_flight() {
  Heli h = helicopter();
  world->focus = h.v;
  sim::place_in_flight(*h.v, 0.2, 0.4, 800.0, 1.0, 0.1, 0.2, sim::Vec3(3, -4, 60));
  return h;
}

sim::Vessel *FlightTest::store_at_rest() {
  reset(60.0);
  sim::Vessel *v = store();
  sim::place_landed(*v, 0.1, 0.2, 0.0);
  run(0.5);
  return v;
}

void FlightTest::run(double seconds) {
  // Rounded, not truncated, so a quotient just under 30 for half a second at 60 Hz still gives 30
  // frames.
  const long frames = std::lround(seconds / world->step_length());
  for (long i = 0; i < frames; ++i) world->step();
}

}  // namespace test
