// What happened during a run, in order: one JSON object per line, each with the simulated time
// "t" and a "type" (key, sound, vessel_created, mesh_list, time_accel, plan, log).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/report/output_file.h"

namespace sim {
namespace report {

class EventLog {
 public:
  // Writes to `path` as events come; an empty path keeps them in memory only.
  explicit EventLog(const std::string &path);

  void add(double t, const std::string &type, nlohmann::json data);
  const std::vector<nlohmann::json> &events() const { return events_; }
  // Events of one type.
  std::vector<nlohmann::json> of_type(const std::string &type) const;
  bool ok() const { return path_.empty() || static_cast<bool>(out_); }

 private:
  std::string path_;
  OutputFile out_;
  std::vector<nlohmann::json> events_;
};

}  // namespace report
}  // namespace sim
