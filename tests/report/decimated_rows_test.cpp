// The report's bounded copy of a long series: a fixed number of rows, in time order, with every
// column's extremes kept in the order they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "sim/report/decimated_rows.h"

namespace {

using sim::report::DecimatedRows;

// Rows of (t, a, b) for t = 0, 1, ..., n-1: `a` a slow sine with a one-sample spike up at
// `spike`, `b` a ramp with a one-sample dip.
std::vector<std::vector<double>> series(int n, int spike) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back({double(i), i == spike ? 100.0 : std::sin(i * 1e-3), i == spike + 7 ? -50.0 : double(i)});
  return rows;
}

TEST(DecimatedRows, ShortSeriesAreKeptWhole) {
  DecimatedRows d(3, 64);
  const auto rows = series(50, 10);
  for (const auto &r : rows) d.add(r.data());
  EXPECT_EQ(d.rows(), rows);
}

TEST(DecimatedRows, LongSeriesStayBoundedAndKeepTheirPeaksInOrder) {
  for (int n : {129, 1000, 100003}) {
    DecimatedRows d(3, 64);
    const int spike = n / 3;
    for (const auto &r : series(n, spike)) d.add(r.data());
    const auto rows = d.rows();
    EXPECT_LE(rows.size(), 128u) << n;
    EXPECT_GE(rows.size(), 64u) << n;
    EXPECT_EQ(d.rows_seen(), size_t(n));
    EXPECT_EQ(rows.front()[0], 0.0);
    EXPECT_EQ(rows.back()[0], n - 1.0) << "the latest row's time is there";
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto &x, auto &y) { return x[0] < y[0]; }));
    double top = -1e9, bottom = 1e9, last = 0;
    size_t at_top = 0, at_bottom = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i][1] > top) top = rows[i][1], at_top = i;
      if (rows[i][2] < bottom) bottom = rows[i][2], at_bottom = i;
      last = rows[i][2];
    }
    EXPECT_EQ(top, 100.0) << "a one-sample spike survives, n = " << n;
    EXPECT_EQ(bottom, -50.0) << "a one-sample dip survives, n = " << n;
    EXPECT_LE(at_top, at_bottom) << "the spike came first";
    EXPECT_EQ(last, n - 1.0) << "the ramp's end";
  }
}

TEST(DecimatedRows, BlankValuesGiveWayToValuesInTheirBucket) {
  DecimatedRows d(2, 4);
  const double nan = NAN;
  // one column blank for a while (a resource not yet there), then values
  for (int i = 0; i < 40; ++i) {
    const double row[] = {double(i), i < 25 ? nan : double(i)};
    d.add(row);
  }
  const auto rows = d.rows();
  EXPECT_TRUE(std::isnan(rows.front()[1])) << "blank while it was blank";
  EXPECT_EQ(rows.back()[1], 39.0);
  double top = 0;
  for (const auto &r : rows)
    if (!std::isnan(r[1])) top = std::max(top, r[1]);
  EXPECT_EQ(top, 39.0);
}

// Told only which columns moved since the row before, the buckets come out as from whole rows:
// columns that hold still, move now and then, go blank and come back, over several merges. The
// same holds when each moved value is taken as the row is made (the time among them).
TEST(DecimatedRows, ChangedColumnsAloneGiveTheRowsOfWholeRows) {
  const size_t kColumns = 5;
  DecimatedRows whole(kColumns, 16), told(kColumns, 16), taken(kColumns, 16);
  std::mt19937 rng(3);
  std::vector<double> row(kColumns, 0.0), before(kColumns, 0.0);
  for (int i = 0; i < 1000; ++i) {
    row[0] = i * 0.5;
    if (rng() % 3 == 0) row[1] = double(rng() % 100);          // moves now and then
    row[2] = i < 300 || i > 600 ? std::sin(i * 0.1) : NAN;      // blank for a while
    if (i % 250 == 0) row[3] = -double(i);                      // seldom
    row[4] = 7.0;                                               // never
    std::vector<uint16_t> changed;
    for (size_t c = 0; c < kColumns; ++c)
      if (std::memcmp(&row[c], &before[c], sizeof(double)) != 0 || i == 0) changed.push_back(uint16_t(c));
    whole.add(row.data());
    told.add(row.data(), changed.data(), changed.size());
    const DecimatedRows::Extremes e = taken.open_row();
    for (uint16_t c : changed) DecimatedRows::take(e, c, row[c]);
    taken.close_row(row.data());
    before = row;
  }
  const auto a = whole.rows();
  for (const auto &b : {told.rows(), taken.rows()}) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t r = 0; r < a.size(); ++r)
      for (size_t c = 0; c < kColumns; ++c)
        EXPECT_TRUE(a[r][c] == b[r][c] || (std::isnan(a[r][c]) && std::isnan(b[r][c]))) << "row " << r << " column " << c;
  }
  EXPECT_EQ(taken.rows_seen(), 1000u);
}

}  // namespace
