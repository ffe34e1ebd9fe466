// A campaign file (TOML): one base scenario flown many times with varied initial state.
//
//   scenario = "armed_sortie"          # a file (relative to this one) or a ready-made name
//   until = 120                        # the runs' --until [s]; also frame_rate [Hz], interval [s]
//   seed = 7                           # of the random draws
//   count = 10                         # runs per grid point (each with its own draws)
//   time_limit = 300                   # a run still flying after this is stopped as failed [s wall]
//   figures = ["Tavrin.max_altitude_m"]  # charted in the report (default: a few of every vessel)
//   run_reports = "failed"             # each run's HTML page (1 MB) kept for: failed, all or none
//   [[grid]]                           # every combination of every grid is flown
//   set = "Tavrin.fuel"                # a --set field, or a list of them taking the same value
//   values = [0.2, 0.6, 1.0]           # or "start:stop:count"
//   [[random]]
//   set = "Tavrin.heading"
//   uniform = [0, 360]                 # or normal = [mean, sd] with bounds = [lo, hi]
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace sim {
namespace campaign {

// Bad input in a campaign file; what() reads "FILE:LINE: message".
struct CampaignError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GridAxis {
  int line = 0;
  std::vector<std::string> fields;   // "<vessel>.<field>", all set to the same value
  std::vector<double> values;
};

struct Dispersion {
  int line = 0;
  std::vector<std::string> fields;
  bool normal = false;
  double a = 0, b = 0;     // uniform: lo, hi; normal: mean, sd
  double lo = 0, hi = 0;   // bounds of a normal draw
};

struct Campaign {
  std::string file;          // as given
  std::string name;          // the file's stem
  std::string text;          // the file's text, to tell a resumed campaign from an edited one
  std::string scenario;      // a path, or a ready-made name
  int scenario_line = 0;
  double until = -1, frame_rate = -1, interval = -1;   // < 0: the program's default
  double time_limit = 600;   // [s wall]
  unsigned long long seed = 0;
  long count = 1;
  std::vector<GridAxis> grid;
  std::vector<Dispersion> random;
  std::vector<std::string> figures;   // "<vessel>.<figure>"
  enum class Reports { failed, all, none } run_reports = Reports::failed;
};

// The longest campaign: more runs than this is a mistake sooner than a plan.
const long kMaxRuns = 100000000;

// Reads and checks a campaign file. Throws CampaignError.
Campaign read_campaign(const std::string &path);

}  // namespace campaign
}  // namespace sim
