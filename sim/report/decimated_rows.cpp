/*
 * Reduces a stream of rows to a fixed number of buckets and reads them back as at most two rows
 * each. Either add() puts a row into the last bucket or, once that is full, starts a new one; with
 * no bucket left, merge_pairs() first halves those in use and doubles what each holds. Reading
 * goes through row_refs(), which lists the rows to draw, and value(), which picks each figure from
 * the stored extremes.
 */
#include "sim/report/decimated_rows.h"

#include <cmath>

namespace sim {
namespace report {

// An odd bucket count is rounded up, 5 to 6, because merge_pairs() needs a partner for every
// bucket.
DecimatedRows::DecimatedRows(size_t columns, size_t buckets)
    : columns_(columns), buckets_(buckets + buckets % 2), t_first_(buckets_), t_last_(buckets_),
      lo_(buckets_ * columns), hi_(buckets_ * columns), lo_first_(buckets_ * columns), count_(buckets_),
      spare_lo_(columns), spare_hi_(columns), spare_lo_first_(columns) {}

__attribute__((always_inline)) inline bool DecimatedRows::begin_bucket(const double *row) {
  ++seen_;
  const bool begun = row_begins_bucket();
  if (begun) {
    if (used_ == buckets_) merge_pairs();
    const size_t b = used_++;
    in_last_ = 0;
    t_first_[b] = row[0];
    for (size_t c = 0; c < columns_; ++c) {
      lo_[at(b, c)] = hi_[at(b, c)] = row[c];
      lo_first_[at(b, c)] = 1;
    }
  }
  const size_t b = used_ - 1;
  t_last_[b] = row[0];
  ++in_last_;
  count_[b] = static_cast<uint32_t>(in_last_);
  return begun;
}

void DecimatedRows::start_bucket(const double *row) { begin_bucket(row); }

void DecimatedRows::take(size_t b, size_t c, double v) {
  double &lo = lo_[at(b, c)], &hi = hi_[at(b, c)];
  // Reached when the values so far were NaN; a NaN arriving later fails both comparisons and
  // changes nothing.
  if (std::isnan(lo)) {   // no value yet in this bucket
    lo = hi = v;
    lo_first_[at(b, c)] = 1;
  } else if (v < lo) {
    lo = v;
    lo_first_[at(b, c)] = 0;
  } else if (v > hi) {
    hi = v;
    lo_first_[at(b, c)] = 1;
  }
}

void DecimatedRows::add(const double *row) {
  if (begin_bucket(row)) return;
  const size_t b = used_ - 1;
  for (size_t c = 0; c < columns_; ++c) take(b, c, row[c]);
}

void DecimatedRows::add(const double *row, const uint16_t *changed, size_t count) {
  const Extremes e = open_row();
  for (size_t k = 0; k < count; ++k) take(e, changed[k], row[changed[k]]);
  close_row(row);
}

void DecimatedRows::merge_pairs() {
  for (size_t d = 0; d < buckets_ / 2; ++d) {
    const size_t a = 2 * d, b = a + 1;
    // Merging in place works because d never passes a, and for d = 0, where they coincide, the
    // extremes are read before being overwritten.
    t_first_[d] = t_first_[a];
    t_last_[d] = t_last_[b];
    count_[d] = count_[a] + count_[b];
    for (size_t c = 0; c < columns_; ++c) {
      const double alo = lo_[at(a, c)], ahi = hi_[at(a, c)], blo = lo_[at(b, c)], bhi = hi_[at(b, c)];
      // NaN compares false: a bucket without values gives way to the other
      const bool lo_from_a = std::isnan(blo) || alo <= blo;
      const bool hi_from_a = std::isnan(bhi) || ahi >= bhi;
      uint8_t first;
      if (lo_from_a && hi_from_a) first = lo_first_[at(a, c)];
      else if (!lo_from_a && !hi_from_a) first = lo_first_[at(b, c)];
      else first = lo_from_a ? 1 : 0;
      lo_[at(d, c)] = lo_from_a ? alo : blo;
      hi_[at(d, c)] = hi_from_a ? ahi : bhi;
      lo_first_[at(d, c)] = first;
    }
  }
  used_ = buckets_ / 2;
  per_bucket_ *= 2;
  // Marks the last merged bucket as full, so the next row begins a new one.
  in_last_ = per_bucket_;
}

std::vector<DecimatedRows::RowRef> DecimatedRows::row_refs() const {
  std::vector<RowRef> refs;
  refs.reserve(2 * used_);
  for (size_t b = 0; b < used_; ++b) {
    refs.push_back({static_cast<uint32_t>(b), false});
    // A single row has equal extremes, so a second one would only repeat it.
    if (count_[b] > 1) refs.push_back({static_cast<uint32_t>(b), true});
  }
  return refs;
}

double DecimatedRows::value(RowRef r, size_t col) const {
  if (col == 0) return r.second ? t_last_[r.bucket] : t_first_[r.bucket];
  const bool lo_first = lo_first_[at(r.bucket, col)];
  return lo_first != r.second ? lo_[at(r.bucket, col)] : hi_[at(r.bucket, col)];
}

std::vector<std::vector<double>> DecimatedRows::rows() const {
  std::vector<std::vector<double>> out;
  for (const RowRef &r : row_refs()) {
    std::vector<double> row(columns_);
    for (size_t c = 0; c < columns_; ++c) row[c] = value(r, c);
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace report
}  // namespace sim
