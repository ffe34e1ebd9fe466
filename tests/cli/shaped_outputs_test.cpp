// Outputs a user shapes: telemetry columns picked by name or from a file with the schema
// following them, east and north of the start point, and files that fill while a run paced
// to the wall clock is still flying.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace {

using clitest::read_csv;
using clitest::read_text;
using clitest::run_program;
using clitest::TempDir;

// A helicopter 100 m up flying north-east at 30 m/s, the engine off: it glides and falls.
const std::string kDrop =
    "BEGIN_SHIPS\nT:TavrinClean\n  STATUS Orbiting Earth\n  POS 10 45\n  ALT 100\n  HEADING 45\n  RVEL 0 0 30\nEND\n"
    "END_SHIPS\n";

TEST(ShapedOutputs, ColumnsChosenByNameOrFileAndTheSchemaFollows) {
  TempDir dir;
  const std::string file = dir.write("drop.scn", kDrop);
  const std::string list = dir.write("cols.txt", "# what the plot needs\nt_s, east_m\nnorth_m\talt_m\nprop_tank3_kg\n");
  for (const std::string &spec : {std::string("t_s,east_m,north_m,alt_m,prop_tank3_kg"), "@" + list}) {
    SCOPED_TRACE(spec);
    const std::string out = dir.path() + "/o";
    const auto r = run_program("'" + file + "' --quiet --until 2 --columns '" + spec + "' --out '" + out + "'");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto csv = read_csv(out + "/telemetry.csv");
    EXPECT_EQ(csv.header, (std::vector<std::string>{"t_s", "east_m", "north_m", "alt_m", "prop_tank3_kg"}));
    EXPECT_TRUE(std::isnan(csv.col.at("prop_tank3_kg").back())) << "a resource the vessel lacks stays blank";
    const auto schema = nlohmann::json::parse(read_text(out + "/telemetry.schema.json"));
    ASSERT_EQ(schema["columns"].size(), 5u);
    EXPECT_EQ(schema["columns"][1]["name"], "east_m");
    EXPECT_EQ(schema["columns"][1]["unit"], "m");
    // heading 45: as far east as north, starting at 0
    EXPECT_EQ(csv.col.at("east_m").front(), 0.0);
    EXPECT_EQ(csv.col.at("north_m").front(), 0.0);
    const double e = csv.col.at("east_m").back(), n = csv.col.at("north_m").back();
    EXPECT_GT(e, 30);
    EXPECT_NEAR(e, n, 0.05 * n);
    EXPECT_FALSE(read_text(out + "/report.html").empty()) << "the report keeps every column it plots";
  }
}

TEST(ShapedOutputs, UnknownColumnsAreRefusedBeforeFlying) {
  TempDir dir;
  const std::string file = dir.write("drop.scn", kDrop);
  struct Case {
    std::string spec, message;
  };
  for (const Case &c : {Case{"t_s,alt", "--columns: no telemetry column 'alt' (did you mean 'alt_m'?)"},
                        Case{" , ", "--columns: names no column"},
                        Case{"", "expected column names or @FILE"},
                        Case{"prop_tank0_kg", "no telemetry column 'prop_tank0_kg'"},
                        Case{"@" + dir.path() + "/none.txt", "cannot read the columns file"}}) {
    const auto r = run_program("'" + file + "' --quiet --until 1 --columns '" + c.spec + "' --out '" + dir.path() + "/o'");
    EXPECT_EQ(r.exit_code, 2) << c.spec << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.spec << "\n" << r.output;
  }
}

TEST(ShapedOutputs, ARunPacedToTheWallClockWritesAsItGoes) {
  TempDir dir;
  const std::string file = dir.write("drop.scn", kDrop);
  const std::string out = dir.path() + "/o";
  // halfway through a 3 s paced run the files, still under their partial names, already hold
  // what was flown
  const auto r = clitest::run_command("'" TAVRIN_SIM_PROGRAM "' '" + file + "' --quiet --realtime --until 3 --out '" + out +
                                      "' >/dev/null 2>&1 & sleep 1.5; wc -l < '" + out + "/telemetry.partial.csv'; wc -l < '" +
                                      out + "/events.partial.jsonl'; wait");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::istringstream lines(r.output);
  int telemetry = 0, events = 0;
  lines >> telemetry >> events;
  EXPECT_GT(telemetry, 30) << "rows of the first second, not only the header";
  EXPECT_GE(events, 1) << "the ship's creation";
}

}  // namespace
