/*
 * Picks recorded calls back out in the order they were made, and turns numbers into argument text.
 */
#include "sim/world/journal.h"

#include <cstdio>

namespace sim {

std::vector<std::string> Journal::args_of(const std::string &call) const {
  std::vector<std::string> out;
  for (const auto &e : entries)
    if (e.call == call) out.push_back(e.args);
  return out;
}

std::vector<std::string> Journal::calls() const {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const auto &e : entries) out.push_back(e.call);
  return out;
}

std::string jnum(double v) {
  char buf[32];
  // Seventeen significant digits read back as the same double: 0.1 becomes 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace sim
