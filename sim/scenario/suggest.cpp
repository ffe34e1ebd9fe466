/*
 * Compares a mistyped word with each known word through a full edit-distance table, both sides
 * upper-cased first, and keeps the nearest. The result is a ready-made message suffix, empty when
 * nothing is near enough, so a caller can append it unconditionally.
 */
#include "sim/scenario/suggest.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace scenario {
namespace {

const size_t kMaxWord = 64;   // longer words are no typos of a keyword

std::string upper(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
size_t distance(const std::string &a, const std::string &b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of neighbours costs one edit: 'ATL' to 'ALT' gives 1, where two substitutions would
      // give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string did_you_mean(const std::string &word, const std::vector<std::string> &known) {
  if (word.empty() || word.size() > kMaxWord) return "";
  const std::string w = upper(word);
  // One edit is allowed up to five letters, two from six on: 'ALT' gives 1, 'HEADING' 2.
  const size_t allowed = std::min<size_t>(2, std::max<size_t>(1, w.size() / 3));
  const std::string *best = nullptr;
  size_t best_distance = allowed + 1;
  for (const std::string &k : known) {
    const size_t d = distance(w, upper(k));
    // Strict, so the first of equally near words wins.
    if (d < best_distance) {
      best = &k;
      best_distance = d;
    }
  }
  return best ? " (did you mean '" + *best + "'?)" : "";
}

}  // namespace scenario
}  // namespace sim
