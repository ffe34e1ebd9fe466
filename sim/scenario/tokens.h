// One line of a scenario split into words, with number parsing whose errors name the file, the
// line and what was expected.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/world/math.h"

namespace sim {
namespace scenario {

std::string trim(const std::string &s);

class Tokens {
 public:
  Tokens() = default;
  // Splits at blanks; ';' or '#' starts a comment.
  Tokens(const std::string &line, std::string file, int number);

  bool empty() const { return words_.empty(); }
  size_t size() const { return words_.size(); }
  // The word at i, or "" past the end.
  std::string word(size_t i) const { return i < words_.size() ? words_[i] : std::string(); }
  // The words from i on, joined by one blank.
  std::string rest(size_t i) const;
  const std::string &file() const { return file_; }
  int line() const { return line_; }

  [[noreturn]] void fail(const std::string &what) const;
  void expect_count(size_t n, const std::string &form) const;
  // A finite number at i; `what` says what it stands for.
  double number(size_t i, const std::string &what) const;
  // Three numbers from i on, the line holding nothing else.
  Vec3 vector(size_t i, const std::string &form) const;
  // "<index>:<fill>" at i, fill 0..1.
  std::pair<int, double> index_fill(size_t i) const;

 private:
  std::vector<std::string> words_;
  std::string file_;
  int line_ = 0;
};

// A finite number filling the whole text, or false.
bool parse_number(const std::string &text, double &out);

}  // namespace scenario
}  // namespace sim
