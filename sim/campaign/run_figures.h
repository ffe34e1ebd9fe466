// The figures of one finished run, read from its folder: every number of each vessel in
// summary.json, and from events.jsonl its impacts, the release of a store and where it came to
// rest, and from tracks.csv its best climb rate. Keys are read as they come, so a renamed figure
// appears under its new name.
#pragma once

#include <string>
#include <vector>

namespace sim {
namespace campaign {

struct Figure {
  std::string vessel;   // empty: a figure of the whole run
  std::string name;
  double value = 0;
};

struct RunFigures {
  bool have_summary = false;
  std::string outcome, message;   // as the summary says
  std::vector<Figure> figures;
};

RunFigures read_run_figures(const std::string &folder);

}  // namespace campaign
}  // namespace sim
