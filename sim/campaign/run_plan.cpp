/*
 * Turns a run index into the values and the command line that fly it. The constructor multiplies
 * the repeats by the length of each grid axis; settings() takes that product apart again, and
 * arguments() renders its result as --set pairs. The campaign is held by reference, so it must
 * outlive the plan.
 */
#include "sim/campaign/run_plan.h"

#include <charconv>
#include <cstdio>

#include "sim/campaign/draw.h"

namespace sim {
namespace campaign {

std::string number_text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string run_folder_name(long index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%06ld", index);
  return buf;
}

RunPlan::RunPlan(const Campaign &c) : c_(c), size_(c.count) {
  for (const GridAxis &g : c.grid) size_ *= static_cast<long>(g.values.size());
}

std::vector<Setting> RunPlan::settings(long index) const {
  std::vector<Setting> out;
  // The index is a mixed-radix number with the repeat as its lowest digit. With 2 repeats and axes
  // of 2 and 3 values, index 7 leaves rest 3: the second axis takes 3 % 3 = 0, the first then 1 %
  // 2 = 1.
  long rest = index / c_.count;
  std::vector<double> picked(c_.grid.size());
  for (size_t i = c_.grid.size(); i-- > 0;) {
    const long n = static_cast<long>(c_.grid[i].values.size());
    picked[i] = c_.grid[i].values[static_cast<size_t>(rest % n)];
    rest /= n;
  }
  for (size_t i = 0; i < c_.grid.size(); ++i)
    for (const std::string &f : c_.grid[i].fields) out.push_back({f, picked[i]});
  Draw draw(c_.seed, static_cast<uint64_t>(index));
  for (const Dispersion &d : c_.random) {
    // One draw serves all fields of the entry, so they vary together.
    const double v = d.normal ? draw.normal(d.a, d.b, d.lo, d.hi) : draw.uniform(d.a, d.b);
    for (const std::string &f : d.fields) out.push_back({f, v});
  }
  return out;
}

std::vector<std::string> RunPlan::parameters() const {
  std::vector<std::string> out;
  for (const GridAxis &g : c_.grid) out.insert(out.end(), g.fields.begin(), g.fields.end());
  for (const Dispersion &d : c_.random) out.insert(out.end(), d.fields.begin(), d.fields.end());
  return out;
}

std::vector<std::string> RunPlan::arguments(long index, const std::string &folder) const {
  std::vector<std::string> a = {"run", c_.scenario, "--quiet", "--out", folder};
  if (c_.until > 0) a.insert(a.end(), {"--until", number_text(c_.until)});
  if (c_.frame_rate > 0) a.insert(a.end(), {"--frame-rate", number_text(c_.frame_rate)});
  if (c_.interval > 0) a.insert(a.end(), {"--interval", number_text(c_.interval)});
  for (const Setting &s : settings(index)) a.insert(a.end(), {"--set", s.field + "=" + number_text(s.value)});
  return a;
}

}  // namespace campaign
}  // namespace sim
