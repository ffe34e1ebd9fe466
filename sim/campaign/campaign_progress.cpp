/*
 * Prints how far a campaign has come, as a bar redrawn in place or as log lines. The caller
 * reports its totals through update as often as it likes, which drops calls that come too soon,
 * and ends with one call to finish.
 */
#include "sim/campaign/campaign_progress.h"

#include <cstdio>
#include <string>

namespace sim {
namespace campaign {
namespace {

const double kBarPeriod = 0.2;    // terminal redraw [s]
const double kLogPeriod = 5.0;    // a line in a log [s]
const int kBarWidth = 30;         // [characters]

std::string duration_text(double s) {
  char buf[32];
  // Rounds to whole seconds first, so 59.6 gives "1m00s"; 3725 gives "1h02m".
  const long t = static_cast<long>(s + 0.5);
  if (t >= 3600) std::snprintf(buf, sizeof buf, "%ldh%02ldm", t / 3600, t / 60 % 60);
  else std::snprintf(buf, sizeof buf, "%ldm%02lds", t / 60, t % 60);
  return buf;
}

}  // namespace

// Starting last_ one period in the past lets the first update draw the bar at once, while a log
// waits five seconds.
CampaignProgress::CampaignProgress(long total, bool terminal, std::ostream &out)
    : total_(total), terminal_(terminal), out_(out), t0_(Clock::now()), last_(terminal ? -kBarPeriod : 0.0) {}

std::string CampaignProgress::line(long done, long failed, double elapsed) const {
  const double rate = elapsed > 0 ? done / elapsed : 0;
  const std::string left = rate > 0 ? duration_text((total_ - done) / rate) : "?";
  char buf[200];
  std::snprintf(buf, sizeof buf, "%ld/%ld runs, %ld failed, %.1f runs/s, %s left", done, total_, failed, rate, left.c_str());
  if (!terminal_) return buf;
  // done must not exceed total_, or the count of dots turns negative. With nothing to fly the bar
  // is full, which also avoids dividing by zero.
  const int filled = total_ > 0 ? static_cast<int>(kBarWidth * done / total_) : kBarWidth;
  return "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " + buf + "\033[K";
}

void CampaignProgress::update(long done, long failed) {
  const double now = std::chrono::duration<double>(Clock::now() - t0_).count();
  if (now - last_ < (terminal_ ? kBarPeriod : kLogPeriod)) return;
  last_ = now;
  out_ << line(done, failed, now) << (terminal_ ? "" : "\n") << std::flush;
}

void CampaignProgress::finish(long done, long failed) {
  const double now = std::chrono::duration<double>(Clock::now() - t0_).count();
  // A log of a campaign shorter than one period gets no progress line.
  if (terminal_ || now >= kLogPeriod) out_ << line(done, failed, now) << "\n" << std::flush;
}

}  // namespace campaign
}  // namespace sim
