#include "sim/cli/outputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim/cli/run.h"
#include "sim/report/html_report.h"
#include "sim/report/output_file.h"
#include "sim/report/replay_html.h"

namespace sim {
namespace cli {
namespace {

namespace fs = std::filesystem;

// The process's peak resident memory so far [MB] (VmHWM: this program's own, from its start),
// 0 where the kernel does not tell.
double peak_memory_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Writes a JSON file whole; "" or the failure's message.
std::string write_json(const std::string &path, const nlohmann::ordered_json &j) {
  report::OutputFile out(path);
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return out.commit() ? "" : out.error();
}

// A failure to write an output makes the run a failed one, whatever it flew.
void record_failures(report::Summary &sum, const std::vector<std::string> &errors) {
  if (errors.empty()) return;
  std::string text;
  for (const std::string &e : errors)
    if (sum.message.find(e) == std::string::npos) text += (text.empty() ? "" : "; ") + e;
  if (text.empty()) return;   // the failure that stopped the run, already told
  const bool stopped_early = sum.outcome == "interrupted" || sum.outcome == "failed";
  sum.message = stopped_early && !sum.message.empty() ? sum.message + "; " + text : text;
  if (sum.outcome != "interrupted") sum.outcome = "failed";
}

}  // namespace

bool prepare_output_folder(const std::string &dir, report::FolderLock &lock, std::ostream &err, int &code) {
  code = kExitBadInput;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    err << "tavrin-sim: cannot create the output folder " << dir << ": " << ec.message() << '\n';
    return false;
  }
  std::string why;
  if (!lock.acquire(dir, why)) {
    err << "tavrin-sim: " << why << '\n';
    return false;
  }
  // checked before anything is written, so a refused run leaves the folder as it was
  for (const std::string &name : kOutputs) {
    why = report::unwritable_reason(dir + "/" + name);
    if (!why.empty()) {
      err << "tavrin-sim: " << dir << "/" << name << " " << why << ": refusing to write through it\n";
      return false;
    }
  }
  for (const std::string &name : kOutputs) {
    const std::string partial = report::partial_name(dir + "/" + name);
    if (!report::remove_output(partial, why)) {
      err << "tavrin-sim: " << partial << " " << why << ": cannot clear it\n";
      return false;
    }
  }
  code = kExitOk;
  return true;
}

bool remove_earlier_outputs(const std::string &dir, std::ostream &err) {
  for (const std::string &name : kOutputs) {
    std::string why;
    if (!report::remove_output(dir + "/" + name, why)) {
      err << "tavrin-sim: " << dir << "/" << name << " " << why << '\n';
      return false;
    }
  }
  return true;
}

bool is_run_file(const std::string &path, const std::string &dir) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const fs::path folder = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  if (file.parent_path() != folder) return false;
  const std::string name = file.filename().string();
  if (name == report::kLockFile) return true;
  for (const std::string &o : kOutputs)
    if (name == o || name == fs::path(report::partial_name(o)).filename().string()) return true;
  return false;
}

void complete_summary(report::Summary &sum, const FrameLoop &loop) {
  const World &w = loop.world();
  const Recorder &rec = loop.recorder();
  sum.version = TAVRIN_VERSION;
  sum.sim_seconds = w.simt;
  sum.real_seconds = w.real_time;
  sum.frames = w.frame;
  sum.plan_fired = static_cast<int>(loop.plan().fired_count());
  sum.keys_consumed = rec.keys_consumed();
  sum.keys_ignored = rec.keys_ignored();
  sum.focus = loop.focus_name();
  sum.vessels = rec.flight().outcomes();
  for (const auto &v : sum.vessels) sum.stores_released += v.from_scenario ? 0 : 1;
  sum.outputs = kOutputs;
}

std::vector<std::string> write_outputs(const std::string &dir, report::Summary &sum, Recorder &recorder) {
  std::vector<std::string> written, errors;
  recorder.commit(written, errors);
  const auto done = [&](const std::string &name, const std::string &error) {
    if (error.empty()) written.push_back(name);
    else errors.push_back(error);
  };
  done("telemetry.schema.json",
       write_json(dir + "/telemetry.schema.json", report::telemetry_schema(recorder.telemetry().written_columns())));
  // the page says how the run ended, a failed write included
  record_failures(sum, errors);
  {
    const std::vector<report::Track> tracks = recorder.flight().tracks();
    const auto replay = [&](std::ostream &out) {
      report::write_replay(out, [&](std::ostream &o) { recorder.write_replay_json(o); }, report::three_js_path());
    };
    std::string why;
    const bool page = report::write_html_report(dir + "/report.html", {sum, &recorder.telemetry(), tracks,
                                                recorder.events().events(), recorder.events().count(), {}, replay},
                                                &why);
    if (!page) {
      errors.push_back(why.empty() ? dir + "/report.html: not written" : why);
      record_failures(sum, {errors.back()});
    } else {
      written.push_back("report.html");
    }
  }
  // last, so that its peak memory includes the report's making, and so that a summary.json
  // present says the other files are whole
  sum.peak_memory_mb = peak_memory_mb();
  written.push_back("summary.json");
  sum.outputs = written;
  done("summary.json", write_json(dir + "/summary.json", sum.to_json()));
  report::sync_folder(dir);
  return errors;
}

}  // namespace cli
}  // namespace sim
