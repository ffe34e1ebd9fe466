#include "sim/report/event_log.h"

namespace sim {
namespace report {

EventLog::EventLog(const std::string &path) : path_(path) {
  if (!path_.empty()) out_.open(path_);
}

void EventLog::add(double t, const std::string &type, nlohmann::json data) {
  nlohmann::json e = {{"t", t}, {"type", type}};
  for (auto it = data.begin(); it != data.end(); ++it) e[it.key()] = it.value();
  if (out_) out_ << e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  events_.push_back(std::move(e));
}

std::vector<nlohmann::json> EventLog::of_type(const std::string &type) const {
  std::vector<nlohmann::json> out;
  for (const auto &e : events_)
    if (e["type"] == type) out.push_back(e);
  return out;
}

}  // namespace report
}  // namespace sim
