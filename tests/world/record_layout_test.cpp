// The vessels' records: their memory, and where the fields a resting vessel's frame reads lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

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

TEST_F(FlightTest, ARestingVesselsCheckReadsTwoLinesOfItsRecordAndTheRecorderTwo) {
  sim::Vessel &v = *store_at_rest();
  EXPECT_EQ(address(&v) % kLine, 0u);
  // what the flight model's check of a resting vessel reads: the first word of the control
  // surfaces (the rest of them only when it is not null), the others whole
  const size_t word = sizeof(void *) - 1;
  for (size_t l : {line_of(v, v.memory.flown_mass), line_of(v, v.memory.holdalt_armed), line_of(v, v.motion_generation),
                   line_of(v, v.rest_generation), line_of(v, v.groups), line_of(v, v.groups, sizeof(v.groups) - 1),
                   line_of(v, v.empty_mass)})
    EXPECT_EQ(l, 1u);
  for (size_t l : {line_of(v, v.landed), line_of(v, v.motion_kept), line_of(v, v.navmodes), line_of(v, v.thrusters),
                   line_of(v, v.propellants, sizeof(v.propellants) - 1), line_of(v, v.control_surfaces, word)})
    EXPECT_EQ(l, 2u);
  // the flight recorder's of a resting vessel besides the landed flag and containers
  EXPECT_EQ(line_of(v, v.iface), 3u);
  EXPECT_EQ(line_of(v, v.pos, sizeof(v.pos) - 1), 3u);
  // and the asks ahead start where the check's lines do
  EXPECT_EQ(address(&v.memory.flown_mass) % kLine, 0u);
}

TEST_F(FlightTest, AStoreWhoseControlSurfacesWereTakenAwayStillRestsUntouched) {
  sim::Vessel &v = *store_at_rest();
  v.control_surfaces.push_back({AIRCTRL_ELEVATOR, 1.0, 0.1, sim::Vec3::Zero(), 0, 0});
  v.control_surfaces.clear();
  ASSERT_NE(v.control_surfaces.data(), nullptr);
  const sim::Vec3 pos = v.pos;
  const unsigned long generation = v.motion_generation;
  run(1.0);
  EXPECT_TRUE(v.landed);
  EXPECT_TRUE(sim::same_bits(v.pos, pos));
  EXPECT_EQ(v.motion_generation, generation);
}

}  // namespace
}  // namespace test
