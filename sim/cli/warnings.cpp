#include "sim/cli/warnings.h"

#include <cctype>
#include <map>

#include "sim/modules/message_text.h"

namespace sim {
namespace cli {
namespace {

// The warning without what differs between warnings of one kind: its quoted input and its
// numbers (the line).
std::string kind_of(const std::string &w) {
  std::string kind;
  bool quoted = false;
  for (char c : w) {
    if (c == '\'') quoted = !quoted;
    else if (!quoted && !std::isdigit(static_cast<unsigned char>(c))) kind += c;
  }
  return kind;
}

}  // namespace

void print_warnings(const std::vector<std::string> &warnings, std::ostream &err) {
  std::map<std::string, size_t> seen;
  std::vector<std::pair<std::string, const std::string *>> held;   // each kind cut short, and its first unshown
  for (const std::string &w : warnings) {
    const std::string kind = kind_of(w);
    const size_t n = ++seen[kind];
    if (n <= kMaxWarningsOfAKind) err << "warning: " << clip_quotes(w) << '\n';
    if (n == kMaxWarningsOfAKind + 1) held.emplace_back(kind, &w);
  }
  for (const auto &[kind, first] : held)
    err << "warning: " << seen[kind] - kMaxWarningsOfAKind << " more warning(s) of this kind not shown, from: "
        << clip_quotes(*first) << '\n';
}

}  // namespace cli
}  // namespace sim
