// A bounded copy of a long series of rows for the report. Rows fall into time buckets; each
// bucket keeps, per column, the lowest and the highest value and which came first, so a peak
// of one sample survives however long the run. When the buckets are full, neighbours merge
// and each bucket covers twice as many rows: memory stays fixed, the rows drawn stay at most
// twice the bucket count.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {
namespace report {

class DecimatedRows {
 public:
  // Column 0 is the time; `buckets` must be even.
  DecimatedRows(size_t columns, size_t buckets);

  void add(const double *row);
  // The same, told which columns differ from the row before (`changed`, `count` of them): the
  // others cannot move a bucket's extremes, so only a bucket's first row reads them.
  void add(const double *row, const uint16_t *changed, size_t count);
  // The same taken value by value, for a caller that finds the moved columns as it makes the row:
  // open_row() before the row's values, take() for each column that moved (the time among them
  // or not: its extremes are never read), close_row() once the row is whole.
  struct Extremes {   // the last bucket's, or a spare set while the row begins a bucket
    double *lo, *hi;
    uint8_t *lo_first;
  };
  Extremes open_row() {
    if (row_begins_bucket()) return {spare_lo_.data(), spare_hi_.data(), spare_lo_first_.data()};
    const size_t base = at(used_ - 1, 0);
    return {&lo_[base], &hi_[base], &lo_first_[base]};
  }
  static void take(const Extremes &e, size_t col, double v) {
    // a bucket's lowest and highest are NaN together, and a value compares false with NaN, so
    // the test for "no value yet" comes last
    if (v < e.lo[col]) {
      e.lo[col] = v;
      e.lo_first[col] = 0;
    } else if (v > e.hi[col]) {
      e.hi[col] = v;
      e.lo_first[col] = 1;
    } else if (std::isnan(e.lo[col])) {
      e.lo[col] = e.hi[col] = v;
      e.lo_first[col] = 1;
    }
  }
  void close_row(const double *row) {
    if (row_begins_bucket()) {
      start_bucket(row);
      return;
    }
    ++seen_;   // begin_bucket's work for a row that continues the last bucket
    t_last_[used_ - 1] = row[0];
    count_[used_ - 1] = static_cast<uint32_t>(++in_last_);
  }

  size_t rows_seen() const { return seen_; }
  // The rows to draw, in time order: one per bucket holding one row, else two (the bucket's
  // first and last time, each column's extremes in the order they came).
  std::vector<std::vector<double>> rows() const;

  // The same rows read in place, a column at a time, without copying them out.
  struct RowRef {
    uint32_t bucket;
    bool second;   // the bucket's later row
  };
  std::vector<RowRef> row_refs() const;
  double value(RowRef r, size_t col) const;

 private:
  size_t at(size_t bucket, size_t col) const { return bucket * columns_ + col; }
  bool row_begins_bucket() const { return used_ == 0 || in_last_ == per_bucket_; }
  void merge_pairs();
  // Starts a bucket for `row` if the last one is full; true if it did.
  bool begin_bucket(const double *row);
  void start_bucket(const double *row);   // begin_bucket for a row known to begin one
  void take(size_t bucket, size_t col, double v);

  size_t columns_, buckets_;
  size_t used_ = 0;            // buckets begun
  size_t in_last_ = 0;         // rows in the last bucket begun
  size_t per_bucket_ = 1;      // rows a full bucket holds
  size_t seen_ = 0;
  std::vector<double> t_first_, t_last_;
  std::vector<double> lo_, hi_;
  std::vector<uint8_t> lo_first_;   // the lowest came before the highest
  std::vector<uint32_t> count_;     // rows in each bucket
  // what a row that begins a bucket is taken into before close_row() starts the bucket from it
  std::vector<double> spare_lo_, spare_hi_;
  std::vector<uint8_t> spare_lo_first_;
};

}  // namespace report
}  // namespace sim
