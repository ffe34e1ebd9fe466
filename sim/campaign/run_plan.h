// The runs of a campaign, each computed from its index alone: the grid point it flies (the last
// grid varies fastest, then the repeat) and its random draws. Nothing is held per run, so a plan
// of millions costs what a plan of ten does.
#pragma once

#include <string>
#include <vector>

#include "sim/campaign/campaign_file.h"

namespace sim {
namespace campaign {

struct Setting {
  std::string field;   // "<vessel>.<field>"
  double value = 0;
};

class RunPlan {
 public:
  explicit RunPlan(const Campaign &c);
  long size() const { return size_; }
  // The --set values of run `index`, grid fields first, then the random ones, in file order.
  std::vector<Setting> settings(long index) const;
  // The names of the varied parameters, in the order settings() gives them.
  std::vector<std::string> parameters() const;
  // The command line of run `index` after the program's name: run SCENARIO --out FOLDER ...
  std::vector<std::string> arguments(long index, const std::string &folder) const;

 private:
  const Campaign &c_;
  long size_ = 1;
};

// The shortest text that reads back as the same double, the same on every machine.
std::string number_text(double v);

// A run's folder name inside the campaign's runs folder: its index, zero-padded.
std::string run_folder_name(long index);

}  // namespace campaign
}  // namespace sim
