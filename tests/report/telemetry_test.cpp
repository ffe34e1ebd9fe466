// The telemetry row's columns worked out from the vessel's state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/report/telemetry.h"
#include "tests/support/temp_dir.h"
#include "tests/world/flight_fixture.h"

namespace test {
namespace {

// The lines of a written file, its header first.
std::vector<std::string> csv_lines(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of a file of `columns` (all of them when empty) sampled from the vessel moved to each
// row's pos_x and vel_x in turn; returns where those two columns lie in a line of every column.
template <typename Rows>
std::pair<int, int> sample_pos_vel(sim::World &world, sim::Vessel &v, const std::string &csv,
                                   const std::vector<std::string> &columns, const Rows &rows) {
  sim::report::Telemetry t(v, csv, columns);
  for (const auto &r : rows) {
    v.pos.x() = r.pos_x;
    v.vel.x() = r.vel_x;
    v.motion_changed();
    t.sample(world, v, {});
  }
  EXPECT_TRUE(t.file().commit());
  return {t.column("pos_x_m"), t.column("vel_x_mps")};
}

// east_m is measured along the surface from the start, the short way round: a vessel that crosses
// the date line is a little west or east, not almost a whole turn away.
TEST_F(FlightTest, EastOfTheStartIsTheShortWayRoundAcrossTheDateLine) {
  sim::Vessel &v = *store("s");
  const double lat = 0.5;
  const double east_scale = world->planet.radius * std::cos(lat);
  const struct {
    double from, to;   // longitudes [rad]
    double east;       // [rad of longitude]
  } cases[] = {{3.1, -3.1, 2 * M_PI - 6.2}, {-3.1, 3.1, 6.2 - 2 * M_PI}, {0.2, -0.3, -0.5}, {1.0, 3.0, 2.0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.from);
    TempDir dir;
    sim::place_in_flight(v, c.from, lat, 1000.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
    sim::report::Telemetry t(v, dir.path() + "/t.csv");
    t.sample(*world, v, {});
    sim::place_in_flight(v, c.to, lat, 1000.0, 0.0, 0.0, 0.0, sim::Vec3::Zero());
    t.sample(*world, v, {});
    const auto rows = t.kept().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[1][t.column("east_m")], c.east * east_scale, 1e-3);
    EXPECT_NEAR(rows[0][t.column("east_m")], 0.0, 1e-9);
  }
}

// Cells are written again only when their text changes; a value too large for its decimals is
// written shortest, and its text must follow it from row to row.
TEST_F(FlightTest, EveryRowReadsItsOwnValuesWhetherTheyMoveOrNot) {
  sim::Vessel &v = *store("s");
  TempDir dir;
  const std::string csv = dir.path() + "/t.csv";
  const double kWide = 2e13;   // [m]: 2e16 thousandths, beyond the places' exact whole numbers
  const struct {
    double pos_x, vel_x;
    const char *pos_text, *vel_text;
  } rows[] = {{kWide, 1.0, "2e+13", "1"},          {kWide + 8, 1.00001, "20000000000008", "1"},
              {kWide + 8, 1.00006, "20000000000008", "1.0001"}, {12.25, 1.00006, "12.25", "1.0001"},
              {12.25, -2.5, "12.25", "-2.5"}};
  sample_pos_vel(*world, v, csv, {"pos_x_m", "vel_x_mps"}, rows);
  const std::vector<std::string> lines = csv_lines(csv);
  ASSERT_EQ(lines.size(), 1 + std::size(rows));
  EXPECT_EQ(lines[0], "pos_x_m,vel_x_mps");
  for (size_t k = 0; k < std::size(rows); ++k)
    EXPECT_EQ(lines[k + 1], std::string(rows[k].pos_text) + "," + rows[k].vel_text);
}

// A count's text follows it one by one across its carries and after jumps; a large value's text
// keeps its upper digits only while they hold, through blanks, too-wide values and signs.
TEST_F(FlightTest, CountsAndLargeValuesReadTheirOwnTextRowByRow) {
  sim::Vessel &v = *store("s");
  TempDir dir;
  const std::string csv = dir.path() + "/t.csv";
  const struct {
    long frame;
    double pos_x;
    const char *frame_text, *pos_text;
  } rows[] = {{0, 6371000.0, "0", "6371000"},         {1, 6371000.0005, "1", "6371000.001"},
              {8, 6371000.0005, "8", "6371000.001"},  {9, 6399999.9996, "9", "6400000"},
              {10, 6399999.999, "10", "6399999.999"}, {11, NAN, "11", ""},
              {19, 6400000.25, "19", "6400000.25"},   {20, -6400000.25, "20", "-6400000.25"},
              {21, 2e13, "21", "2e+13"},              {99, -6400000.5, "99", "-6400000.5"},
              {100, -6400000.5, "100", "-6400000.5"}, {101, 99999.9994, "101", "99999.999"},
              {1999, 100000.0004, "1999", "100000"},  {2000, 100000.0014, "2000", "100000.001"},
              {2001, 1e9, "2001", "1000000000"},      {5, 1e9 + 0.001, "5", "1000000000.001"},
              {6, 1e9 + 1, "6", "1000000001"},        {99999999, 1.5, "99999999", "1.5"},
              {100000000, 1.5, "100000000", "1.5"},   {100000001, 1.5, "100000001", "1.5"}};
  {
    sim::report::Telemetry t(v, csv, {"frame", "pos_x_m"});
    for (const auto &r : rows) {
      world->frame = r.frame;
      v.pos.x() = r.pos_x;
      v.motion_changed();
      t.sample(*world, v, {});
    }
    ASSERT_TRUE(t.file().commit());
  }
  const std::vector<std::string> lines = csv_lines(csv);
  ASSERT_EQ(lines.size(), 1 + std::size(rows));
  EXPECT_EQ(lines[0], "frame,pos_x_m");
  for (size_t k = 0; k < std::size(rows); ++k)
    EXPECT_EQ(lines[k + 1], std::string(rows[k].frame_text) + "," + rows[k].pos_text) << "frame " << rows[k].frame;
}

// A cell whose text outgrows the line's one-block moves (13 digits or more at its places, a value
// too wide for them) and shrinks again reads right in a line of every column and of a few.
TEST_F(FlightTest, CellsLongerThanABlockAndBackReadTheirOwnText) {
  sim::Vessel &v = *store("s");
  const struct {
    double pos_x, vel_x;
    const char *pos_text, *vel_text;
  } rows[] = {{-9999999999.999, 999999999.9999, "-9999999999.999", "999999999.9999"},   // the longest short texts
              {-12345678901.234, 1000000000, "-12345678901.234", "1000000000"},
              {1.5, 1234567890123.4567, "1.5", "1234567890123.4568"},                 // too wide: shortest
              {1.5, 1234567890123.4567, "1.5", "1234567890123.4568"},
              {-1234567890123.4, -2.25, "-1234567890123.4", "-2.25"},
              {2.5, -2.25, "2.5", "-2.25"}};
  for (bool every_column : {true, false}) {
    SCOPED_TRACE(every_column);
    TempDir dir;
    const std::string csv = dir.path() + "/t.csv";
    const std::vector<std::string> chosen = every_column ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"pos_x_m", "vel_x_mps", "frame"};
    auto [pos, vel] = sample_pos_vel(*world, v, csv, chosen, rows);
    if (!every_column) pos = 0, vel = 1;   // in the order chosen
    const std::vector<std::string> lines = csv_lines(csv);
    ASSERT_EQ(lines.size(), 1 + std::size(rows));
    const auto cells_of = [](const std::string &text) {
      std::vector<std::string> cells;
      std::stringstream line(text);
      for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
      return cells;
    };
    for (size_t k = 0; k < std::size(rows); ++k) {
      const std::vector<std::string> cells = cells_of(lines[k + 1]);
      ASSERT_EQ(cells.size(), cells_of(lines[0]).size()) << "row " << k;
      EXPECT_EQ(cells[pos], rows[k].pos_text) << "row " << k;
      EXPECT_EQ(cells[vel], rows[k].vel_text) << "row " << k;
      EXPECT_EQ(cells.back(), "0") << "row " << k << ": the cells after them in place";
    }
  }
}

}  // namespace
}  // namespace test
