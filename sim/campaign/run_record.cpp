/*
 * Builds the record of an ended run and moves it to and from run.json. record_of() merges what the
 * worker saw with the summary and the log in the run's folder; write_run_record() stores that, and
 * read_run_record() restores it. The figures are not stored in run.json but read from the run's
 * own outputs each time.
 */
#include "sim/campaign/run_record.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "sim/campaign/campaign_command.h"

namespace sim {
namespace campaign {
namespace {

namespace fs = std::filesystem;
const size_t kMessageChars = 300;   // of a failure's message taken from the run's log

// The last line the run printed, the usual place of its error.
std::string last_log_line(const std::string &path) {
  // Blank lines are passed over, so trailing newlines do not hide the error. A log that cannot be
  // opened gives an empty string.
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last.substr(0, kMessageChars);
}

}  // namespace

RunRecord record_of(const Ended &e, const std::vector<Setting> &parameters, const std::string &campaign_dir,
                    const std::string &folder) {
  RunRecord r;
  r.id = e.index;
  r.parameters = parameters;
  r.exit_code = e.exit_code;
  r.wall_seconds = e.wall_seconds;
  r.folder = folder;
  const std::string dir = campaign_dir + "/" + folder;
  const RunFigures f = read_run_figures(dir);
  r.figures = f.figures;
  // The worker's verdict (timeout, crashed, failed) wins, as such a run may have left no summary
  // or a stale one. Next comes the summary's outcome, and last the exit code: 0 reads as
  // completed, anything else as failed.
  r.outcome = e.outcome.empty() ? (f.have_summary && !f.outcome.empty() ? f.outcome : (e.exit_code ? "failed" : "completed")) : e.outcome;
  r.message = e.message.empty() ? f.message : e.message;
  // A failed run should not go without a reason: the log's last line is tried first, then the bare
  // exit code.
  if (r.failed() && r.message.empty()) r.message = last_log_line(dir + "/run.log");
  if (r.failed() && r.message.empty()) r.message = "exit code " + std::to_string(e.exit_code);
  return r;
}

bool write_run_record(const RunRecord &r, const std::string &path) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Setting &p : r.parameters) params[p.field] = p.value;
  const nlohmann::ordered_json j = {{"id", r.id},           {"parameters", params}, {"outcome", r.outcome},
                                    {"message", r.message}, {"exit_code", r.exit_code}, {"wall_seconds", r.wall_seconds}};
  // The temporary file sits beside its target, so the rename stays within one file system and
  // replaces the old record in one step. A failed write returns before the rename and leaves the
  // old record as it was.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

bool read_run_record(const std::string &campaign_dir, const std::string &folder, RunRecord &r) {
  std::ifstream in(campaign_dir + "/" + folder + "/" + kRunRecordFile);
  if (!in) return false;
  // With exceptions off, broken JSON gives a discarded value, which the object test below turns
  // away.
  const auto j = nlohmann::ordered_json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return false;
  r = RunRecord();
  r.id = j["id"].get<long>();
  r.folder = folder;
  r.outcome = j.value("outcome", "");
  r.message = j.value("message", "");
  r.exit_code = j.value("exit_code", 0);
  r.wall_seconds = j.value("wall_seconds", 0.0);
  if (j.contains("parameters") && j["parameters"].is_object())
    for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it)
      if (it->is_number()) r.parameters.push_back({it.key(), it->get<double>()});
  r.figures = read_run_figures(campaign_dir + "/" + folder).figures;
  return true;
}

}  // namespace campaign
}  // namespace sim
