// A crowd large enough that the flight model and the flight recorder ask for the records ahead
// (sim/world/vessel_prefetch.h): every vessel is flown and recorded exactly as in a small world,
// the first and the last ones of the crowd, resting or moving, included.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/report/event_log.h"
#include "sim/report/flight_recorder.h"
#include "sim/world/kinematics.h"
#include "sim/world/vessel_prefetch.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

// A world of stores with their recording.
struct RecordedWorld {
  explicit RecordedWorld(std::unique_ptr<sim::World> w)
      : world(std::move(w)), events(""), recorder("", events) {}
  std::unique_ptr<sim::World> world;
  sim::report::EventLog events;
  sim::report::FlightRecorder recorder;
};

// Store i of `count`: resting landed, or in flight high up, in turn, and near both ends of the
// crowd (where the loops' asks ahead begin and end) some striking the ground from a metre or two;
// each in its own place.
void place_store(sim::Vessel &v, int i, int count) {
  const double lng = 1e-4 * (i % 50), lat = 1e-4 * (i / 50);
  const bool near_an_end = i < 30 || i >= count - 30;
  if (i % 3 == 0) sim::place_landed(v, lng, lat, 0.1 * i);
  else if (i % 3 == 1 && near_an_end) sim::place_in_flight(v, lng, lat, 1.5 + 0.002 * i, 0, -0.1, 0, sim::Vec3(0, -6, 5));
  else sim::place_in_flight(v, lng, lat, 400.0 + i, 0.2, 0, 0.1, sim::Vec3(1, 0, 60));
}

class CrowdTest : public FlightTest {
 protected:
  // Stores first..end-1 of `count` in a world of their own, placed and added to its record.
  std::unique_ptr<RecordedWorld> crowd(int first, int end, int count) {
    reset(60.0);
    auto r = std::make_unique<RecordedWorld>(std::move(world));
    for (int i = first; i < end; ++i) {
      sim::Vessel *v = r->world->create_vessel("s" + std::to_string(i), "TestStore", nullptr);
      place_store(*v, i, count);
      r->recorder.add(*r->world, *v, true);
    }
    return r;
  }
  static void fly(RecordedWorld &r, int frames) {
    for (int f = 0; f < frames; ++f) {
      r.world->step();
      r.recorder.frame(*r.world);
    }
  }
  // Each vessel's events as text, in order.
  static std::map<std::string, std::vector<std::string>> events_by_vessel(const RecordedWorld &r) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto &e : r.events.events()) out[e["vessel"].get<std::string>()].push_back(e.dump());
    return out;
  }
};

TEST_F(CrowdTest, EveryVesselOfALargeCrowdIsFlownAndRecordedAsInASmallWorld) {
  const int count = static_cast<int>(sim::kPrefetchCrowd + sim::kPrefetchAhead) + 8;   // the last one moving
  const int kSmall = 20;   // well below the crowd that asks ahead
  const int kFrames = 30;   // the low stores strike the ground, the landed ones rest
  ASSERT_LT(kSmall, static_cast<int>(sim::kPrefetchCrowd));
  std::unique_ptr<RecordedWorld> large = crowd(0, count, count);
  fly(*large, kFrames);
  // the same stores a few at a time, one small world after the other (one world is current at
  // a time: each goes before the next is made)
  std::vector<sim::Motion> small_motions;
  std::vector<sim::report::VesselOutcome> small_outcomes;
  std::map<std::string, std::vector<std::string>> small_events;
  for (int first = 0; first < count; first += kSmall) {
    std::unique_ptr<RecordedWorld> small = crowd(first, std::min(count, first + kSmall), count);
    fly(*small, kFrames);
    for (const auto &v : small->world->vessels) small_motions.push_back(sim::motion_of(*v));
    for (const auto &o : small->recorder.outcomes()) small_outcomes.push_back(o);
    for (auto &[name, list] : events_by_vessel(*small)) small_events[name] = list;
  }
  const std::vector<sim::report::VesselOutcome> outcomes = large->recorder.outcomes();
  ASSERT_EQ(outcomes.size(), small_outcomes.size());
  ASSERT_EQ(small_motions.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("store " + std::to_string(i));
    const sim::Vessel &a = *large->world->vessels[i];
    const sim::Motion &b = small_motions[i];
    ASSERT_EQ(outcomes[i].name, small_outcomes[i].name);
    EXPECT_TRUE(sim::same_bits(a.pos, b.pos) && sim::same_bits(a.vel, b.vel) && sim::same_bits(a.omega, b.omega));
    EXPECT_EQ(a.rot, b.rot);
    EXPECT_EQ(a.landed, b.landed);
    const sim::report::VesselFigures &fa = outcomes[i].figures, &fb = small_outcomes[i].figures;
    EXPECT_EQ(fa.max_altitude, fb.max_altitude);
    EXPECT_EQ(fa.max_airspeed, fb.max_airspeed);
    EXPECT_EQ(outcomes[i].impacts_total, small_outcomes[i].impacts_total);
  }
  const auto large_events = events_by_vessel(*large);
  EXPECT_EQ(large_events, small_events);
  // the crowd held all three kinds of store to the end: at rest, struck and flying
  int landed = 0, flying = 0;
  for (const auto &v : large->world->vessels) (v->landed ? landed : flying) += 1;
  EXPECT_GT(landed, count / 3);
  EXPECT_GT(flying, count / 4);
  EXPECT_FALSE(large_events.empty());
}

}  // namespace
}  // namespace test
