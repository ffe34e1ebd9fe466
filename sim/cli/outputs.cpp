#include "sim/cli/outputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim/report/html_report.h"
#include "sim/report/output_file.h"
#include "sim/report/replay_html.h"

namespace sim {
namespace cli {
namespace {

// The process's peak resident memory so far [MB] (VmHWM: this program's own, from its start),
// 0 where the kernel does not tell.
double peak_memory_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void write_json(const std::string &path, const nlohmann::ordered_json &j) {
  report::OutputFile out(path);
  out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

bool prepare_output_folder(const std::string &dir, std::ostream &err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    err << "tavrin-sim: cannot create the output folder " << dir << ": " << ec.message() << '\n';
    return false;
  }
  // checked before anything is written, so a refused run leaves the folder as it was
  for (const std::string &name : kOutputs) {
    const std::string why = report::unwritable_reason(dir + "/" + name);
    if (!why.empty()) {
      err << "tavrin-sim: " << dir << "/" << name << " " << why << ": refusing to write through it\n";
      return false;
    }
  }
  return true;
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

void write_outputs(const std::string &dir, report::Summary &sum, Recorder &recorder) {
  recorder.flush();
  write_json(dir + "/telemetry.schema.json", report::telemetry_schema(recorder.telemetry().written_columns()));
  {
    const std::vector<report::Track> tracks = recorder.flight().tracks();
    const auto replay = [&](std::ostream &out) {
      report::write_replay(out, [&](std::ostream &o) { recorder.write_replay_json(o); }, report::three_js_path());
    };
    report::write_html_report(dir + "/report.html", {sum, &recorder.telemetry(), tracks, recorder.events().events(),
                                                     recorder.events().count(), {}, replay});
  }
  // last, so that its peak memory includes the report's making
  sum.peak_memory_mb = peak_memory_mb();
  write_json(dir + "/summary.json", sum.to_json());
}

}  // namespace cli
}  // namespace sim
