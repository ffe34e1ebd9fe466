#include "sim/cli/commands.h"

#include <algorithm>
#include <filesystem>

#include "sim/cli/catalogue.h"
#include "sim/cli/columns.h"
#include "sim/cli/warnings.h"
#include "sim/report/output_file.h"
#include "sim/scenario/overrides.h"
#include "sim/scenario/plan_checks.h"

namespace sim {
namespace cli {
namespace {

namespace fs = std::filesystem;

// Reads the scenario, applies the overrides and adds the flight plan's and the class files'
// warnings. Throws ScenarioError or OverrideError.
scenario::Scenario prepare(const CommandLine &cl) {
  const std::string file = cl.file.empty() ? kDefaultScenario : cl.file;
  scenario::Scenario s = scenario::read_scenario(resolve_scenario(file, cl.run.paths.scenario_dir));
  std::vector<scenario::Override> overrides;
  for (const std::string &text : cl.sets) overrides.push_back(scenario::parse_override(text));
  scenario::apply_overrides(s, overrides);
  // a run given --until flies the plan that long, however long that is
  const double plan_time = std::max(kMaxPlanTime, cl.run.until);
  for (const std::string &w : scenario::plan_warnings(s, plan_time)) s.warnings.push_back(w);
  // the class files too, also those only a module names (its stores)
  for (std::string &w : class_file_warnings(cl.run.paths.config_dir)) s.warnings.push_back(std::move(w));
  return s;
}

// Under --strict a scenario with warnings goes no further; `show` prints them first (check has
// printed them already).
bool refused_by_strict(const CommandLine &cl, const scenario::Scenario &s, bool show, std::ostream &err) {
  if (!cl.strict || s.warnings.empty()) return false;
  if (show) print_warnings(s.warnings, err);
  err << "tavrin-sim: " << s.file << ": " << s.warnings.size() << " warning(s), and --strict makes them errors\n";
  return true;
}

}  // namespace

const char *const kDefaultScenario = "armed_sortie";

namespace {

// Runs a command; a scenario or an override that cannot be read is bad input, said in one line.
template <class Command>
int with_input_errors(std::ostream &err, Command command) {
  try {
    return command();
  } catch (const scenario::ScenarioError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
  } catch (const scenario::OverrideError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
  } catch (const ColumnsError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
  }
  return kExitBadInput;
}

}  // namespace

int run_command(const CommandLine &cl, std::ostream &out, std::ostream &err) {
  return with_input_errors(err, [&] {
    const scenario::Scenario s = prepare(cl);
    if (refused_by_strict(cl, s, true, err)) return kExitBadInput;
    RunOptions options = cl.run;
    if (!cl.columns.empty()) options.columns = parse_columns(cl.columns);
    if (options.out_dir.empty()) options.out_dir = report::default_out_dir(s.name);
    return run_scenario(s, options, out, err).exit_code;
  });
}

int check_command(const CommandLine &cl, std::ostream &out, std::ostream &err) {
  return with_input_errors(err, [&] {
    const scenario::Scenario s = prepare(cl);
    const int code = check_scenario(s, cl.run.paths, out, err);
    if (code == kExitOk && refused_by_strict(cl, s, false, err)) return kExitBadInput;
    return code;
  });
}

}  // namespace cli
}  // namespace sim
