// The telemetry's sound columns follow the add-on's slots as its events tell them: the start
// sound and the engine loops play from their "play" to their "end" or "stop", row by row, so a
// slot's state read once is never held past the event that changed it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

TEST(SoundColumns, PlayingStateFollowsTheSlotsEventsRowByRow) {
  clitest::TempDir dir;
  const std::string out = dir.path() + "/out";
  const clitest::Result r =
      clitest::run_program("run '" TAVRIN_SOURCE_DIR "/scenarios/armed_sortie.scn' --quiet --out '" + out + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // slot -> (frame -> playing after that frame's events), for the focus vessel
  const std::map<int, std::string> columns = {{1, "snd_engine"}, {2, "snd_start"}, {5, "snd_engine2"}};
  std::map<int, std::map<long, int>> changes;
  for (const auto &e : clitest::read_json_lines(out + "/events.jsonl")) {
    if (e["type"] != "sound" || e["vessel"] != "Tavrin" || !columns.count(e["slot"].get<int>())) continue;
    const std::string what = e["what"];
    if (what == "play") changes[e["slot"]][e["frame"].get<long>()] = 1;
    else if (what == "end" || what == "stop" || what == "load") changes[e["slot"]][e["frame"].get<long>()] = 0;
  }
  const clitest::Csv csv = clitest::read_csv(out + "/telemetry.csv");
  const auto &frame = csv.col.at("frame");
  for (const auto &[slot, name] : columns) {
    SCOPED_TRACE(name);
    const auto &column = csv.col.at(name);
    ASSERT_GE(changes[slot].size(), 2u) << "the scenario starts and ends it";
    int flips = 0;
    const auto playing_after = [&](long f) {
      const auto after = changes[slot].upper_bound(f);
      return after == changes[slot].begin() ? 0 : std::prev(after)->second;
    };
    for (size_t i = 0; i < frame.size(); ++i) {
      // an event made in a frame's step carries the frame number from before it or after it
      const long f = static_cast<long>(frame[i]);
      ASSERT_TRUE(column[i] == playing_after(f) || column[i] == playing_after(f - 1)) << "frame " << f;
      if (i > 0 && column[i] != column[i - 1]) ++flips;
    }
    EXPECT_GE(flips, 2) << "on and off again within the run";
  }
}

}  // namespace
