/*
 * Cuts a line into words once, in the constructor, and lets callers read them by position. The
 * checked reads either return a usable value or end in fail(), which throws with the stored file
 * and line. Their numbers go through parse_number, which only returns false, leaving the wording
 * of the message to its caller.
 */
#include "sim/scenario/tokens.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/scenario/scenario.h"

namespace sim {
namespace scenario {

std::string trim(const std::string &s) {
  const char *blanks = " \t\r\n";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

Tokens::Tokens(const std::string &line, std::string file, int number) : file_(std::move(file)), line_(number) {
  // Without a comment character find_first_of gives npos, and substr keeps the whole line.
  std::istringstream in(line.substr(0, line.find_first_of(";#")));
  std::string w;
  while (in >> w) words_.push_back(w);
}

std::string Tokens::rest(size_t i) const {
  std::string out;
  for (size_t k = i; k < words_.size(); ++k) out += (k == i ? "" : " ") + words_[k];
  return out;
}

void Tokens::fail(const std::string &what) const { throw ScenarioError(file_, line_, what); }

void Tokens::expect_count(size_t n, const std::string &form) const {
  if (words_.size() != n) fail("expected '" + form + "', got '" + rest(0) + "'");
}

bool parse_number(const std::string &text, double &out) {
  if (text.empty() || text.size() > 64) return false;
  const char *begin = text.c_str();
  char *end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  // The end test refuses trailing text such as '12m', ERANGE an overflow such as '1e999'.
  if (end != begin + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
  // hexadecimal floats and "nan"/"inf" spellings are not numbers in a scenario
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  // Written only on success: a failed parse leaves the caller's value as it was.
  out = v;
  return true;
}

double Tokens::number(size_t i, const std::string &what) const {
  double v = 0;
  if (i >= words_.size()) fail("expected a number (" + what + ") after '" + rest(0) + "'");
  if (!parse_number(words_[i], v)) fail("expected a number (" + what + "), got '" + words_[i] + "'");
  return v;
}

Vec3 Tokens::vector(size_t i, const std::string &form) const {
  // The count is exact: with i = 1 the line must hold four words.
  expect_count(i + 3, form);
  return Vec3(number(i, form), number(i + 1, form), number(i + 2, form));
}

std::pair<int, double> Tokens::index_fill(size_t i) const {
  const std::string w = word(i);
  const size_t colon = w.find(':');
  double idx = 0, fill = 0;
  // The colon test comes first, so both substr calls have a valid split: '0:0.5' gives index 0 and
  // fill 0.5, while '0:' fails on its empty second half.
  if (colon == std::string::npos || !parse_number(w.substr(0, colon), idx) ||
      !parse_number(w.substr(colon + 1), fill))
    fail("expected '<index>:<fill>' such as 0:1.0, got '" + w + "'");
  // Checked while still a double, so 1.5 is refused instead of truncated by the cast below.
  if (idx < 0 || idx > 63 || idx != std::floor(idx)) fail("propellant index must be a whole number 0 .. 63, got '" + w + "'");
  if (fill < 0 || fill > 1) fail("propellant fill must lie between 0 and 1, got '" + w + "'");
  return {static_cast<int>(idx), fill};
}

}  // namespace scenario
}  // namespace sim
