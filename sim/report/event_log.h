// What happened during a run, in order: one JSON object per line, each with the frame number,
// the simulated time "t_s" (rounded to the microsecond, so a step's time reads 1, not
// 0.9999999999999999), a "type" and the "vessel" it concerns, then the type's own fields.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/report/text_file.h"

namespace sim {
namespace report {

// Events kept in memory for the report; the file has every one.
const size_t kKeptEvents = 4000;

class EventLog {
 public:
  // Writes to `path` as events come; an empty path keeps them in memory only.
  explicit EventLog(const std::string &path);

  void add(long frame, double t, const std::string &type, const std::string &vessel, nlohmann::ordered_json data);
  // The first kKeptEvents events.
  const std::vector<nlohmann::ordered_json> &events() const { return events_; }
  size_t count() const { return count_; }
  // Kept events of one type.
  std::vector<nlohmann::ordered_json> of_type(const std::string &type) const;
  void flush() { out_.flush(); }
  bool ok() const { return out_.ok(); }
  // The file written as it goes, to be committed or checked.
  TextFile &file() { return out_; }
  const TextFile &file() const { return out_; }

 private:
  TextFile out_;
  std::vector<nlohmann::ordered_json> events_;
  size_t count_ = 0;
};

// Simulated time as events and tracks give it [s].
double event_time(double t);

}  // namespace report
}  // namespace sim
