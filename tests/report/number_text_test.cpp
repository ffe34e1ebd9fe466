// Numbers in the run's files: shortest text that reads back exactly, whatever the locale.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sim/report/number_text.h"

namespace {

using sim::report::append_number;
using sim::report::round_to;

std::string text(double v) {
  std::string s;
  append_number(s, v);
  return s;
}

TEST(NumberText, ShortestTextThatReadsBackExactly) {
  const struct {
    double v;
    const char *text;
  } cases[] = {{0.1, "0.1"},          {1.0 / 3, "0.3333333333333333"}, {-2.5, "-2.5"},  {33000, "33000"},
               {1e-300, "1e-300"},    {0.0, "0"},                      {-0.0, "0"},     {1e21, "1e+21"},
               {std::numeric_limits<double>::quiet_NaN(), ""},         {INFINITY, ""}, {-INFINITY, ""}};
  for (const auto &c : cases) EXPECT_EQ(text(c.v), c.text) << c.v;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    double v;
    do {
      const uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    } while (!std::isfinite(v));
    if (v == 0) continue;
    EXPECT_EQ(std::strtod(text(v).c_str(), nullptr), v) << text(v);
  }
}

TEST(NumberText, FixedDecimalsRoundAndDropTrailingZeros) {
  const struct {
    double v;
    int decimals;
    const char *text;
  } cases[] = {{0.3, 4, "0.3"},        {-0.30001, 4, "-0.3"},   {2.5, 0, "3"},           {-2.5, 0, "-3"},
               {123.45678, 3, "123.457"}, {0.0005, 3, "0.001"}, {0.0004, 3, "0"},        {-0.0004, 3, "0"},
               {1.0000001, 6, "1"},    {0.000001, 6, "0.000001"}, {33000, 3, "33000"}, {-12.05, 2, "-12.05"},
               {6.37101e6 + 0.1234, 3, "6371010.123"},   {1e300, 3, "1e+300"},    {NAN, 3, ""},
               // rounding up across a power of ten, within and across the blocks of eight digits
               {9.9995, 3, "10"},      {-9.99995, 4, "-10"},    {99999999.5, 0, "100000000"},
               {0.999999995, 8, "1"},  {9999999.99996, 4, "10000000"},
               // below 1 at every place count up to eight, and a fraction filling its whole block
               {-0.0, 4, "0"},         {0.5, 1, "0.5"},         {0.07, 2, "0.07"},       {-0.00012, 5, "-0.00012"},
               {0.0000019, 7, "0.0000019"}, {0.00000001, 8, "0.00000001"}, {0.12345678, 8, "0.12345678"},
               {12.52210855, 8, "12.52210855"}, {-41.7, 8, "-41.7"},   {4638825.6394, 3, "4638825.639"},
               {1e7, 8, "10000000"}, {8.9e7, 8, "89000000"}, {1e8, 8, "1e+08"}};
  for (const auto &c : cases) {
    char buf[sim::report::kFixedRoom];
    EXPECT_EQ(std::string(buf, sim::report::put_fixed(buf, c.v, c.decimals)), c.text) << c.v << " to " << c.decimals;
  }
}

// The digits of a key, read as the whole number it is, with the point `decimals` places from the
// right and trailing zeros dropped, from every digit count and sign.
TEST(NumberText, FixedTextOfAKeyIsItsDigitsWithThePointPlaced) {
  const auto expected = [](int64_t key, int decimals) {
    std::string digits = std::to_string(key < 0 ? -key : key);
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals), fraction = digits.substr(whole.size());
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return (key < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
  };
  // where the digits split into blocks of eight, and all-zero blocks
  const int64_t edges[] = {1, 9, 10, 99999999, 100000000, 100000001, 1000000000000, 1200000000000000,
                           8999999999999999, 10000000000000};
  for (int d = 0; d <= sim::report::kMaxDecimals; ++d)
    for (int64_t key : edges)
      for (int64_t k : {key, -key}) {
        char buf[sim::report::kFixedRoom];
        ASSERT_EQ(std::string(buf, sim::report::put_fixed_key(buf, k, 0.0, d)), expected(k, d)) << k << " at " << d;
      }
  std::mt19937_64 rng(5);
  for (int d = 0; d <= sim::report::kMaxDecimals; ++d)
    for (int digits = 1; digits <= 16; ++digits)
      for (int i = 0; i < 40; ++i) {
        // a random key of that many digits, with runs of zeros at either end now and then
        int64_t key = static_cast<int64_t>(rng() % 9000000000000000ULL) + 1;
        while (std::to_string(key).size() > static_cast<size_t>(digits)) key /= 10;
        if (i % 4 == 1) key -= key % 1000;
        if (i % 4 == 2 && key > 1000) key = key / 1000 * 1000 + 1;
        if (i % 2) key = -key;
        char buf[sim::report::kFixedRoom];
        const std::string text(buf, sim::report::put_fixed_key(buf, key, 0.0, d));
        ASSERT_EQ(text, expected(key, d)) << key << " at " << d << " decimals";
      }
}

// A row's cell is formatted again only when its key changes: equal keys must mean equal text.
TEST(NumberText, FixedKeysAreEqualExactlyWhenTheTextIs) {
  using sim::report::fixed_key;
  using sim::report::put_fixed;
  const auto text = [](double v, int d) {
    char buf[sim::report::kFixedRoom];
    return std::string(buf, put_fixed(buf, v, d));
  };
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> step(-2e-3, 2e-3);
  for (int d = 0; d <= sim::report::kMaxDecimals; ++d) {
    double v = 0.0;
    for (int i = 0; i < 3000; ++i) {
      const double w = v + step(rng) * std::pow(10.0, -d / 2.0);
      EXPECT_EQ(fixed_key(v, d) == fixed_key(w, d), text(v, d) == text(w, d)) << v << " and " << w << " to " << d;
      v = w;
    }
  }
  EXPECT_EQ(fixed_key(0.0004, 3), fixed_key(-0.0004, 3));   // both "0"
  EXPECT_NE(fixed_key(0.5, 0), fixed_key(-0.5, 0));         // "1" and "-1"
  EXPECT_EQ(fixed_key(NAN, 3), sim::report::kFixedBlank);
  EXPECT_EQ(fixed_key(1e300, 3), sim::report::kFixedWide);   // written shortest: the key cannot tell
}

// Values on a grid of 10^-decimals are written from their digits, the same text as the shortest
// form, the exponent form where that is shorter; values off the grid are left to the shortest.
TEST(NumberText, DecimalTextOfAGridValueIsItsShortestText) {
  const auto decimal = [](double v, int d) {
    char buf[sim::report::kFixedRoom];
    return std::string(buf, sim::report::put_decimal(buf, v, d));
  };
  const struct {
    double v;
    int decimals;
  } edges[] = {{1e-4, 4},  {-1e-4, 4}, {1e-3, 4},    {1e5, 0},     {1.2e5, 0}, {1e4, 2},     {0.5, 3},
               {-12.34, 2}, {0.0, 2},   {0.1 + 0.2, 1}, {1.0 / 3, 3}, {1e300, 2}, {1e15 + 0.25, 2}, {NAN, 2}};
  for (const auto &e : edges) EXPECT_EQ(decimal(e.v, e.decimals), text(e.v)) << e.v << " at " << e.decimals;
  std::mt19937_64 rng(13);
  for (int d = 0; d <= sim::report::kMaxDecimals; ++d)
    for (int i = 0; i < 3000; ++i) {
      // whole numbers of every size up to the grid's limit, with runs of zeros now and then
      int64_t n = static_cast<int64_t>(rng() >> (11 + rng() % 53));
      if (i % 3 == 1) n -= n % 10000;
      if (i % 2) n = -n;
      const double v = static_cast<double>(n) / sim::report::fixed_scale(d);
      ASSERT_EQ(decimal(v, d), text(v)) << n << " at " << d;
    }
}

TEST(NumberText, ADecimalCommaLocaleChangesNothing) {
  const char *names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
  std::string was = std::setlocale(LC_ALL, nullptr);
  bool any = false;
  for (const char *n : names) any = any || std::setlocale(LC_ALL, n) != nullptr;
  EXPECT_EQ(text(1234.5), "1234.5");
  EXPECT_EQ(text(-0.001), "-0.001");
  std::setlocale(LC_ALL, was.c_str());
  if (!any) GTEST_SKIP() << "no other locale installed; the C locale was checked";
}

TEST(NumberText, TimesOnTheStepGridReadAsTheirDecimal) {
  double t = 0;
  for (int i = 0; i < 60; ++i) t += 1.0 / 60;   // 0.9999999999999999 or so
  EXPECT_EQ(text(round_to(t, 1e6)), "1");
  double u = 0;
  for (int i = 0; i < 74; ++i) u += 1.0 / 6;
  EXPECT_EQ(text(round_to(u, 1e6)), "12.333333");
  EXPECT_EQ(text(round_to(151.5, 1e6)), "151.5");
  EXPECT_EQ(text(round_to(0.0, 1e6)), "0");
  EXPECT_TRUE(std::isnan(round_to(NAN, 1e6)));
}

// The kept writer must give put_fixed's text whatever the value before it was: within one upper
// block, into the next, across the sign, to and from values below 1e8, no value and too wide.
template <int D>
void expect_kept_writer_matches(const std::vector<double> &values) {
  char kept_text[sim::report::kFixedRoom + 8] = {};
  sim::report::FixedUpperBlock kept;
  for (double v : values) {
    char fresh[sim::report::kFixedRoom + 8];
    const std::string want(fresh, sim::report::put_fixed(fresh, v, D));
    const int64_t key = sim::report::fixed_key(v, D);
    const std::string got(kept_text, sim::report::put_fixed_key_kept<D>(kept_text, key, v, kept));
    ASSERT_EQ(got, want) << "value " << v << " at " << D << " places";
  }
}

template <int D>
std::vector<double> kept_writer_cases() {
  const double unit = std::pow(10.0, -D);   // one step at D places
  const double block = 1e8 * unit;          // one upper block at D places
  std::vector<double> v = {0.0,
                           -0.0,
                           block,
                           block + unit,
                           2 * block - unit,   // the block's last value
                           2 * block,          // the next block's first
                           2 * block - 0.4 * unit,   // rounds up into the next block
                           -2 * block,
                           -2 * block + unit,  // the same block's magnitude, negative
                           2 * block - unit,   // and back across the sign
                           block - unit,       // below 1e8 at its places
                           10 * block - 0.5 * unit,   // rounds up across a power of ten
                           NAN,
                           3 * block,
                           1e300,              // too wide: shortest text
                           3 * block + 7 * unit,
                           -std::numeric_limits<double>::infinity(),
                           -3 * block - 7 * unit,
                           12345678.0 * block + 0.5 * unit,   // sixteen digits
                           12345678.0 * block + 1.5 * unit};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> step(-3 * unit, 3 * unit);
  double x = 6371000.0 / std::pow(10.0, D - 3);   // a position's size at D places
  for (int k = 0; k < 2000; ++k) v.push_back(x += step(rng));
  x = block - 50 * unit;   // a walk over the lowest block boundary
  for (int k = 0; k < 200; ++k) v.push_back(x += unit * 0.5);
  return v;
}

TEST(NumberText, KeptUpperBlockGivesTheFixedTextAtEveryPlaces) {
  expect_kept_writer_matches<0>(kept_writer_cases<0>());
  expect_kept_writer_matches<1>(kept_writer_cases<1>());
  expect_kept_writer_matches<2>(kept_writer_cases<2>());
  expect_kept_writer_matches<3>(kept_writer_cases<3>());
  expect_kept_writer_matches<4>(kept_writer_cases<4>());
  expect_kept_writer_matches<5>(kept_writer_cases<5>());
  expect_kept_writer_matches<6>(kept_writer_cases<6>());
  expect_kept_writer_matches<7>(kept_writer_cases<7>());
  expect_kept_writer_matches<8>(kept_writer_cases<8>());
}

TEST(NumberText, KeptUpperBlockTextOfTypicalValues) {
  char buf[sim::report::kFixedRoom] = {};
  sim::report::FixedUpperBlock kept;
  const auto put = [&](double v) {
    return std::string(buf, sim::report::put_fixed_key_kept<3>(buf, sim::report::fixed_key(v, 3), v, kept));
  };
  EXPECT_EQ(put(6371234.5678), "6371234.568");
  EXPECT_EQ(put(6371234.5), "6371234.5");
  EXPECT_EQ(put(6371234.0004), "6371234");
  EXPECT_EQ(put(-6371234.0004), "-6371234");
  EXPECT_EQ(put(-6371234.25), "-6371234.25");
  EXPECT_EQ(put(99999.9996), "100000");   // the lowest block's first value
  EXPECT_EQ(put(99999.9994), "99999.999");
  EXPECT_EQ(put(NAN), "");
  EXPECT_EQ(put(100000.001), "100000.001");
}

// The report's six-digit text is the library's "%g" text for every value: the usual range from
// one scaling, the edges (ties, rounding up to the next power of ten, the switch to the exponent
// form, beyond the scaling's range) as well.
TEST(NumberText, SixDigitTextIsTheLibrarysGeneralText) {
  const auto library = [](double v) {
    char buf[sim::report::kNumberChars];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
  };
  const auto ours = [](double v) {
    char buf[sim::report::kFixedRoom];
    return std::string(buf, sim::report::put_six_digits(buf, v));
  };
  const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 123456.5, 123457.5, 1234565, 999999.5, 999999.4999,
                          9999995, 99999.95, 0.0001, 0.00009999995, 0.000099999949, 1e-5, 1e6, 999999,
                          100000, 123000, 12.5, 0.1, 1.0 / 3, -2.0 / 3, 4629612.904, 41.89999575, 1e-15,
                          9.9999999e-16, 1e21, 9.99999e20, 1e100, -1e-100, 5e-324, 1.7976931348623157e308,
                          NAN, INFINITY, -INFINITY, 950000, 0.01, 14060, 255, -174.7551};
  for (double v : edges) EXPECT_EQ(ours(v), library(v)) << v;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int i = 0; i < 200000; ++i) {
    const int e = static_cast<int>(rng() % 44) - 20;
    double v = mantissa(rng) * std::pow(10.0, e) * (rng() % 2 ? 1 : -1);
    if (i % 4 == 1) v = std::round(v * 1e6) / 1e6;                                  // on a decimal grid
    if (i % 4 == 2) v = static_cast<double>(static_cast<int64_t>(rng() % 20000000)) / 2;   // halves
    ASSERT_EQ(ours(v), library(v)) << v;
  }
}

}  // namespace
