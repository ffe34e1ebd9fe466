/*
 * Builds one JSON object per event, appends it as a line to the file if that is open, then moves
 * it into the bounded list in memory.
 */
#include "sim/report/event_log.h"

#include "sim/report/number_text.h"

namespace sim {
namespace report {

double event_time(double t) { return round_to(t, 1e6); }

EventLog::EventLog(const std::string &path) : out_(path) {}

void EventLog::add(long frame, double t, const std::string &type, const std::string &vessel,
                   nlohmann::ordered_json data) {
  nlohmann::ordered_json e = {{"frame", frame}, {"t_s", event_time(t)}, {"type", type}, {"vessel", vessel}};
  // A field in data named like a shared one replaces its value.
  for (auto it = data.begin(); it != data.end(); ++it) e[it.key()] = std::move(it.value());
  ++count_;
  if (out_.open()) {
    // Invalid UTF-8 becomes the replacement character here; the default handler would throw.
    out_.append(e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    out_.append('\n');
    out_.flush_if_full();
  }
  if (events_.size() < kKeptEvents) events_.push_back(std::move(e));
}

std::vector<nlohmann::ordered_json> EventLog::of_type(const std::string &type) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto &e : events_)
    if (e["type"] == type) out.push_back(e);
  return out;
}

}  // namespace report
}  // namespace sim
