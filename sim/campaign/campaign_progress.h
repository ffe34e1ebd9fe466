// The campaign's progress: a bar redrawn in place on a terminal, a line every few seconds in a
// log (runs done, failed, rate, time left).
#pragma once

#include <chrono>
#include <ostream>

namespace sim {
namespace campaign {

class CampaignProgress {
 public:
  // `total` runs to fly now, `terminal` for the bar.
  CampaignProgress(long total, bool terminal, std::ostream &out);
  void update(long done, long failed);
  void finish(long done, long failed);

 private:
  std::string line(long done, long failed, double elapsed) const;
  using Clock = std::chrono::steady_clock;
  long total_;
  bool terminal_;
  std::ostream &out_;
  Clock::time_point t0_;
  double last_;   // time of the last line [s]
};

}  // namespace campaign
}  // namespace sim
