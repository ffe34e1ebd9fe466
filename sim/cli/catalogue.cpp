/*
 * Finds scenarios and vessel classes on disk and lists them for the user. resolve_scenario() turns
 * what was typed into a path and, when that fails, uses ready_made_scenarios() to name the
 * choices. The same list feeds list_catalogue(), which prints it with the class names. A file that
 * does not read is reported in the results, so one bad file does not hide the others.
 */
#include "sim/cli/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "sim/modules/vessel_class.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/setup.h"
#include "sim/scenario/suggest.h"

namespace sim {
namespace cli {

namespace fs = std::filesystem;

std::string resolve_scenario(const std::string &file, const std::string &scenario_dir) {
  std::error_code ec;
  // whatever exists under the name is the user's file; the reader says if it is no scenario
  if (fs::exists(fs::symlink_status(file, ec))) return file;
  // A name with a slash is meant as a path, so it is not looked for among the ready-made
  // scenarios.
  if (!file.empty() && file.find('/') == std::string::npos && file != "." && file != "..")
    for (const std::string &name : {file, file + ".scn"}) {
      // For "glide" this tries glide, then glide.scn, in the scenario folder; only regular files
      // count.
      const fs::path p = fs::path(scenario_dir) / name;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  std::string names;
  std::vector<std::string> known;
  for (const auto &s : ready_made_scenarios(scenario_dir)) {
    names += (names.empty() ? "" : ", ") + s.name;
    known.push_back(s.name);
  }
  // The stem drops the extension, so a misspelt "glid.scn" is compared as "glid" with names that
  // carry none either.
  throw scenario::ScenarioError(file, 0, "no such file, nor a ready-made scenario" +
                                             scenario::did_you_mean(fs::path(file).stem().string(), known) +
                                             " (ready-made: " + (names.empty() ? std::string("none") : names) + ")");
}

std::vector<ScenarioEntry> ready_made_scenarios(const std::string &scenario_dir) {
  std::vector<ScenarioEntry> out;
  std::error_code ec;
  // With the error code given, a missing folder yields an empty list and no exception.
  for (const auto &e : fs::directory_iterator(scenario_dir, ec)) {
    if (e.path().extension() != ".scn") continue;
    ScenarioEntry entry{e.path().stem().string(), e.path().string(), ""};
    try {
      const scenario::Scenario s = scenario::read_scenario(entry.path);
      // Without a line end, find gives npos and substr keeps the whole description.
      entry.summary = s.description.substr(0, s.description.find('\n'));
    } catch (const scenario::ScenarioError &err) {
      // The entry stays in the list with the reason as its summary, so a broken scenario is still
      // seen.
      entry.summary = std::string("(does not read: ") + err.what() + ")";
    }
    out.push_back(entry);
  }
  // Directory order is unspecified; sorting gives the same list each time.
  std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
  return out;
}

std::vector<std::string> known_classes(const std::string &config_dir) { return scenario::class_names(config_dir); }

std::vector<std::string> class_file_warnings(const std::string &config_dir) {
  std::vector<std::string> out;
  for (const std::string &name : known_classes(config_dir)) {
    // The try sits inside the loop so that a class that cannot be read adds its line and the next
    // is still checked.
    try {
      for (const std::string &w : load_vessel_class(ClassFolders{config_dir}, name).warnings)
        out.push_back("class " + name + ": " + w);
    } catch (const BadClassFile &e) {
      out.push_back("class " + name + " cannot be read: " + e.what());
    }
  }
  return out;
}

int list_catalogue(const Paths &paths, std::ostream &out) {
  out << "Ready-made scenarios (tavrin-sim run NAME):\n";
  char buf[512];
  for (const auto &s : ready_made_scenarios(paths.scenario_dir)) {
    // snprintf cuts a line that would overrun the buffer. A cut line loses its line end too.
    std::snprintf(buf, sizeof buf, "  %-22s %s\n", s.name.c_str(), s.summary.c_str());
    out << buf;
  }
  out << "Vessel classes:\n";
  for (const auto &c : known_classes(paths.config_dir)) out << "  " << c << '\n';
  return kExitOk;
}

}  // namespace cli
}  // namespace sim
