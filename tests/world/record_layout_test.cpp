// The vessels' records: their memory, where the fields a resting vessel's frame reads lie, and
// what tells a vessel never fitted.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "sim/world/class_file_caps.h"
#include "sim/world/record_pool.h"
#include "sim/world/vessel_prefetch.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

const size_t kLine = 64;   // [bytes]

uintptr_t address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

TEST(RecordPoolTest, RecordsStartOnALineTakeAnOddNumberOfLinesAndNeverOverlap) {
  struct Case { size_t size, align, slot; };
  for (const Case &c : {Case{1, 8, 64}, Case{64, 64, 64}, Case{65, 64, 192}, Case{1408, 64, 1472}, Case{1472, 64, 1472},
                        Case{100, 256, 256}, Case{300, 256, 768}}) {
    sim::RecordPool pool(c.size, c.align);
    EXPECT_EQ(pool.slot(), c.slot) << c.size << " bytes aligned to " << c.align;
    // more than one block's worth, so that the records run on into a second block
    const size_t n = 2 * sim::kLargePage / pool.slot() + 3;
    std::vector<void *> records;
    for (size_t i = 0; i < n; ++i) records.push_back(pool.take());
    EXPECT_GE(pool.blocks(), 2u);
    std::set<uintptr_t> starts;
    for (void *r : records) {
      EXPECT_EQ(address(r) % std::max(c.align, kLine), 0u);
      starts.insert(address(r));
    }
    ASSERT_EQ(starts.size(), n);
    for (auto a = starts.begin(), b = std::next(a); b != starts.end(); ++a, ++b) EXPECT_GE(*b - *a, pool.slot());
    for (void *r : records) pool.give_back(r);
  }
}

TEST(RecordPoolTest, RecordsGivenBackAreTakenAgainBeforeANewBlock) {
  sim::RecordPool pool(1408, 64);
  void *a = pool.take(), *b = pool.take();
  pool.give_back(a);
  pool.give_back(nullptr);   // as delete of a null pointer: nothing
  EXPECT_EQ(pool.take(), a);
  pool.give_back(b);
  pool.give_back(a);
  std::set<void *> again{pool.take(), pool.take()};
  EXPECT_EQ(again, (std::set<void *>{a, b}));
  EXPECT_EQ(pool.blocks(), 1u);
}

TEST(RecordPoolTest, ThreadsTakeAndGiveBackWithoutSharingARecord) {
  sim::RecordPool pool(1408, 64);
  const int kThreads = 4, kEach = 2000;
  std::vector<std::vector<void *>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        taken[t].push_back(pool.take());
        if (i % 3 == 0) {
          pool.give_back(taken[t].back());
          taken[t].pop_back();
        }
      }
    });
  for (auto &th : threads) th.join();
  std::set<void *> all;
  size_t count = 0;
  for (const auto &v : taken) {
    all.insert(v.begin(), v.end());
    count += v.size();
  }
  EXPECT_EQ(all.size(), count);
}

// Which line of its record a field lies in.
template <typename Field>
size_t line_of(const sim::Vessel &v, const Field &f, size_t byte = 0) {
  return (address(&f) + byte - address(&v)) / kLine;
}

TEST_F(FlightTest, ARestingStoresCheckReadsOneLineOfItsRecordAndTheRecorderTwo) {
  sim::Vessel &v = *store_at_rest();
  EXPECT_EQ(address(&v) % kLine, 0u);
  ASSERT_FALSE(v.fitted());
  // what the flight model's check of a resting vessel never fitted reads (the fitted flag is
  // declared between the landed flag and the navigation modes)
  for (size_t l : {line_of(v, v.memory.flown_mass), line_of(v, v.memory.holdalt_armed), line_of(v, v.motion_generation),
                   line_of(v, v.rest_generation), line_of(v, v.empty_mass), line_of(v, v.landed), line_of(v, v.motion_kept),
                   line_of(v, v.navmodes, sizeof(v.navmodes) - 1)})
    EXPECT_EQ(l, 1u);
  // the flight recorder's besides: the module's object in the same line, the position in the next
  EXPECT_EQ(line_of(v, v.iface, sizeof(v.iface) - 1), 1u);
  EXPECT_EQ(line_of(v, v.pos), 2u);
  EXPECT_EQ(line_of(v, v.pos, sizeof(v.pos) - 1), 2u);
  // and the ask ahead is for the line the check reads
  EXPECT_EQ(address(&v.memory.flown_mass) % kLine, 0u);
}

// Every way a fitting reaches a vessel marks it fitted, so that no resting vessel with one is
// passed over on its one line.
TEST_F(FlightTest, EveryFittingAddedMarksTheVesselFitted) {
  struct Case {
    const char *name;
    void (*fit)(VESSEL &api);
  };
  const Case cases[] = {
      {"propellant", [](VESSEL &a) { a.CreatePropellantResource(10.0); }},
      {"thruster", [](VESSEL &a) { a.CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 1.0, nullptr, 1.0); }},
      {"empty thruster group", [](VESSEL &a) { a.CreateThrusterGroup(nullptr, 0, THGROUP_USER); }},
      {"control surface", [](VESSEL &a) { a.CreateControlSurface(AIRCTRL_RUDDER, 1.0, 0.1, _V(0, 0, -5), AIRCTRL_AXIS_AUTO); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim::Vessel *v = store_at_rest();
    ASSERT_FALSE(v->fitted());
    c.fit(api(v));
    EXPECT_TRUE(v->fitted());
  }
  // a class file's resources and engines; a class without them fits nothing
  sim::VesselClass tank;
  sim::Vessel *plain = store("plain");
  sim::apply_class_file(*plain, tank, false);
  EXPECT_FALSE(plain->fitted());
  tank.propellants.push_back({100.0, 1.0});
  sim::Vessel *tanked = store("tanked");
  sim::apply_class_file(*tanked, tank, false);
  EXPECT_TRUE(tanked->fitted());
  EXPECT_TRUE(tanked->thrusters.empty());
  tank.max_hover_thrust = 1000.0;
  sim::Vessel *engined = store("engined");
  sim::apply_class_file(*engined, tank, false);
  EXPECT_EQ(engined->groups.size(), 1u);
}

// A fitted vessel at rest is flown each frame: the pilot's hover input moves its empty engine's
// level, and with no propellant it stays where it rests.
TEST_F(FlightTest, AFittedStoreAtRestIsStillFlown) {
  sim::Vessel &v = *store_at_rest();
  THRUSTER_HANDLE engine = api(&v).CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 1e5, nullptr, 1.0);
  api(&v).CreateThrusterGroup(&engine, 1, THGROUP_HOVER);
  const sim::Vec3 pos = v.pos;
  v.input.hover_rate = 1.0;
  run(0.5);
  EXPECT_GT(v.thrusters[0]->level, 0.0);
  EXPECT_TRUE(v.landed);
  EXPECT_TRUE(sim::same_bits(v.pos, pos));
}

// Fitted once, a vessel takes the full check for good, and rests as before once its fittings
// are gone again.
TEST_F(FlightTest, AStoreWhoseFittingsWereTakenAwayStillRestsUntouched) {
  struct Case {
    const char *name;
    void (*fit_and_take_away)(sim::Vessel &v, VESSEL &api);
  };
  const Case cases[] = {
      {"control surface",
       [](sim::Vessel &v, VESSEL &) {
         v.add_control_surface({AIRCTRL_ELEVATOR, 1.0, 0.1, sim::Vec3::Zero(), 0, 0});
         v.control_surfaces.clear();
       }},
      {"propellant",
       [](sim::Vessel &, VESSEL &a) {
         PROPELLANT_HANDLE p = a.CreatePropellantResource(10.0);
         a.DelPropellantResource(p);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim::Vessel &v = *store_at_rest();
    c.fit_and_take_away(v, api(&v));
    ASSERT_TRUE(v.fitted());
    const sim::Vec3 pos = v.pos;
    const unsigned long generation = v.motion_generation;
    run(1.0);
    EXPECT_TRUE(v.landed);
    EXPECT_TRUE(sim::same_bits(v.pos, pos));
    EXPECT_EQ(v.motion_generation, generation);
  }
}

}  // namespace
}  // namespace test
