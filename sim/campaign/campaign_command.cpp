#include "sim/campaign/campaign_command.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "sim/campaign/campaign_file.h"
#include "sim/campaign/campaign_progress.h"
#include "sim/campaign/campaign_report.h"
#include "sim/campaign/campaign_table.h"
#include "sim/campaign/results_db.h"
#include "sim/campaign/run_plan.h"
#include "sim/campaign/run_record.h"
#include "sim/campaign/slurm.h"
#include "sim/campaign/workers.h"
#include "sim/cli/catalogue.h"
#include "sim/cli/interrupt.h"
#include "sim/cli/run.h"
#include "sim/scenario/overrides.h"

namespace sim {
namespace campaign {

const char *const kDatabaseFile = "campaign.sqlite";
const char *const kReportFile = "campaign.html";
const char *const kRunsFolder = "runs";
const char *const kRunRecordFile = "run.json";
const char *const kRunReportFile = "report.html";

namespace {

namespace fs = std::filesystem;

const int kReapWaitMs = 100;        // longest wait for a run to end before the display is redrawn
const double kStopGrace = 10.0;     // runs asked to stop get this long to close their outputs [s]

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The line of the campaign file that names `field`.
int line_of(const Campaign &c, const std::string &text) {
  for (const GridAxis &g : c.grid)
    for (const std::string &f : g.fields)
      if (text.find(f + "=") != std::string::npos) return g.line;
  for (const Dispersion &d : c.random)
    for (const std::string &f : d.fields)
      if (text.find(f + "=") != std::string::npos) return d.line;
  return c.scenario_line;
}

// Reads the scenario and applies the first and the last run's settings, so that a field that
// fits no ship is said before anything flies.
void check_runs(Campaign &c, const RunPlan &plan, const std::string &scenario_dir) {
  const std::string where = c.file + ":" + std::to_string(c.scenario_line) + ": ";
  scenario::Scenario s;
  try {
    c.scenario = cli::resolve_scenario(c.scenario, scenario_dir);
    s = scenario::read_scenario(c.scenario);
  } catch (const scenario::ScenarioError &e) {
    throw Bad(where + e.what());
  }
  for (long index : {0L, plan.size() - 1}) {
    std::vector<scenario::Override> overrides;
    try {
      for (const Setting &p : plan.settings(index)) overrides.push_back(scenario::parse_override(p.field + "=" + number_text(p.value)));
      scenario::Scenario copy = s;
      scenario::apply_overrides(copy, overrides);
    } catch (const scenario::OverrideError &e) {
      throw Bad(c.file + ":" + std::to_string(line_of(c, e.what())) + ": " + e.what());
    }
  }
  c.scenario = fs::absolute(c.scenario).string();
}

// A run's own HTML page is about a megabyte (its charting and 3-D libraries inlined): a campaign
// of thousands keeps it only where the campaign file asks, by default for the failed runs.
void drop_run_report(const Campaign &c, const std::string &dir, const RunRecord &r) {
  const bool keep = c.run_reports == Campaign::Reports::all || (c.run_reports == Campaign::Reports::failed && r.failed());
  std::error_code ec;
  if (!keep) fs::remove(dir + "/" + r.folder + "/" + kRunReportFile, ec);
}

int default_jobs(int asked) {
  if (asked > 0) return asked;
  if (const char *slurm = std::getenv("SLURM_CPUS_PER_TASK")) return std::max(1, std::atoi(slurm));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string folder_of(long index) { return std::string(kRunsFolder) + "/" + run_folder_name(index); }

// Flies the runs `wanted` picks from the plan, handing each record to `done` as it ends.
// Returns false when stopped by a signal.
template <class Wanted, class Done>
bool fly(const CampaignOptions &o, const Campaign &c, const RunPlan &plan, const std::string &dir, long to_fly,
         Wanted wanted, Done done, std::ostream &out, long &failed) {
  StopGuard guard;
  Workers workers(own_program(), default_jobs(o.jobs), c.time_limit);
  CampaignProgress progress(to_fly, o.progress, out);
  long next = 0, flown = 0;
  while (!stop_requested()) {
    while (workers.has_room() && next < plan.size() && !stop_requested()) {
      const long i = next++;
      if (!wanted(i)) continue;
      const std::string folder = folder_of(i);
      std::error_code ec;
      fs::remove_all(dir + "/" + folder, ec);   // what an unfinished try left
      fs::create_directories(dir + "/" + folder, ec);
      Job job{i, plan.arguments(i, dir + "/" + folder), dir + "/" + folder + "/run.log"};
      std::string why;
      if (!workers.start(job, why)) {
        Ended e{i, cli::kExitBadInput, "failed", why, 0};
        done(record_of(e, plan.settings(i), dir, folder));
        ++flown;
        ++failed;
      }
    }
    if (workers.running() == 0 && next >= plan.size()) break;
    for (const Ended &e : workers.reap(kReapWaitMs)) {
      const RunRecord r = record_of(e, plan.settings(e.index), dir, folder_of(e.index));
      drop_run_report(c, dir, r);
      if (r.failed()) ++failed;
      ++flown;
      done(r);
    }
    progress.update(flown, failed);
  }
  const bool stopped = stop_requested();
  if (stopped) {
    // runs cut short are not recorded: a later start flies them again
    out << (o.progress ? "\n" : "") << "tavrin-sim campaign: stopping " << workers.running() << " run(s)...\n";
    workers.stop_all(kStopGrace);
  }
  progress.finish(flown, failed);
  return !stopped;
}

struct Prepared {
  Campaign c;
  std::unique_ptr<RunPlan> plan;
  std::string dir;
};

Prepared prepare(const CampaignOptions &o) {
  Prepared p;
  try {
    p.c = read_campaign(o.file);
  } catch (const CampaignError &e) {
    throw Bad(e.what());
  }
  p.plan = std::make_unique<RunPlan>(p.c);
  check_runs(p.c, *p.plan, o.scenario_dir);
  p.dir = o.out_dir.empty() ? "out/" + p.c.name : o.out_dir;
  std::error_code ec;
  fs::create_directories(p.dir + "/" + kRunsFolder, ec);
  if (ec) throw Bad(p.dir + ": cannot create the campaign folder: " + ec.message());
  p.dir = fs::absolute(p.dir).string();
  return p;
}

// The database of the folder, refusing one made for another campaign file.
std::unique_ptr<ResultsDb> open_db(const Prepared &p) {
  auto db = std::make_unique<ResultsDb>(p.dir + "/" + kDatabaseFile);
  const std::string text = db->campaign_text();
  if (!text.empty() && text != p.c.text)
    throw Bad(p.dir + ": holds the results of another version of " + p.c.file +
              "; give another --out, or delete the folder to fly it afresh");
  db->set_campaign_text(p.c.text);
  return db;
}

// This process's own peak resident memory, the runs not counted [MB].
long coordinator_peak_mb() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_maxrss + 512) / 1024;
}

int finish(const Prepared &p, ResultsDb &db, bool complete, std::ostream &out) {
  const bool report_written = write_campaign_report(db, p.c, *p.plan, p.dir + "/" + kReportFile);
  if (!report_written)
    std::cerr << "tavrin-sim campaign: cannot write " << p.dir << "/" << kReportFile << " (left under its partial name)\n";
  const long recorded = db.count(false), failed = db.count(true);
  out << "tavrin-sim campaign: " << p.c.name << ": " << recorded << " of " << p.plan->size() << " runs recorded, "
      << failed << " failed, coordinator peak memory " << coordinator_peak_mb() << " MB\n  database " << p.dir << "/" << kDatabaseFile << "\n  report   " << p.dir << "/" << kReportFile << "\n";
  if (!complete) return cli::kExitInterrupted;
  if (!report_written || recorded < p.plan->size()) return cli::kExitFlightFailure;
  return failed ? cli::kExitFlightFailure : cli::kExitOk;
}

int fly_here(const CampaignOptions &o, const Prepared &p, std::ostream &out) {
  auto db = open_db(p);
  std::vector<bool> recorded(static_cast<size_t>(p.plan->size()), false);
  db->each_id([&](long id) {
    if (id >= 0 && id < p.plan->size()) recorded[static_cast<size_t>(id)] = true;
  });
  // a run whose record reached its folder but not the database is taken as it is
  long to_fly = 0;
  for (long i = 0; i < p.plan->size(); ++i) {
    if (recorded[static_cast<size_t>(i)]) continue;
    RunRecord r;
    if (read_run_record(p.dir, folder_of(i), r) && r.id == i) {
      db->add(r);
      recorded[static_cast<size_t>(i)] = true;
    } else {
      ++to_fly;
    }
  }
  if (to_fly < p.plan->size()) out << "tavrin-sim campaign: resuming, " << to_fly << " of " << p.plan->size() << " runs left\n";
  long failed = 0;
  const bool complete = fly(
      o, p.c, *p.plan, p.dir, to_fly, [&](long i) { return !recorded[static_cast<size_t>(i)]; },
      [&](const RunRecord &r) {
        write_run_record(r, p.dir + "/" + r.folder + "/" + kRunRecordFile);
        db->add(r);
      },
      out, failed);
  return finish(p, *db, complete, out);
}

// One task of a job array: its share of the runs by index, records into the run folders only
// (the folders may be on storage shared by many machines; the database is built afterwards).
int fly_task(const CampaignOptions &o, const Prepared &p, std::ostream &out) {
  const long tasks = std::max(1, o.tasks);
  auto mine = [&](long i) {
    return i % tasks == o.task && !fs::exists(p.dir + "/" + folder_of(i) + "/" + kRunRecordFile);
  };
  long to_fly = 0;
  for (long i = o.task; i < p.plan->size(); i += tasks) to_fly += mine(i) ? 1 : 0;
  long failed = 0;
  const bool complete = fly(
      o, p.c, *p.plan, p.dir, to_fly, mine,
      [&](const RunRecord &r) { write_run_record(r, p.dir + "/" + r.folder + "/" + kRunRecordFile); }, out, failed);
  out << "task " << o.task << " of " << tasks << ": " << to_fly << " run(s), " << failed << " failed\n";
  return complete ? cli::kExitOk : cli::kExitInterrupted;
}

int collect(const Prepared &p, std::ostream &out) {
  auto db = open_db(p);
  long missing = 0;
  for (long i = 0; i < p.plan->size(); ++i) {
    RunRecord r;
    if (read_run_record(p.dir, folder_of(i), r) && r.id == i) db->add(r);
    else ++missing;
  }
  if (missing) out << "tavrin-sim campaign: " << missing << " run(s) have no record yet in " << p.dir << "/" << kRunsFolder << "\n";
  return finish(p, *db, true, out);
}

}  // namespace

int campaign_command(const CampaignOptions &o, std::ostream &out, std::ostream &err) {
  try {
    const Prepared p = prepare(o);
    if (o.table || !o.csv.empty()) {
      if (!fs::exists(p.dir + "/" + kDatabaseFile)) throw Bad(p.dir + ": no results yet (fly the campaign first)");
      ResultsDb db(p.dir + "/" + kDatabaseFile);
      if (!o.csv.empty() && !write_csv(db, o.csv, err)) return cli::kExitBadInput;
      if (o.table) print_table(db, out);
      return cli::kExitOk;
    }
    if (o.collect) return collect(p, out);
    if (o.task >= 0) return fly_task(o, p, out);
    if (o.slurm) {
      SlurmOptions s{o.partition, !o.no_wait, o.tasks, o.jobs};
      const int code = submit_job_array(s, o.file, p.dir, p.plan->size(), out, err);
      if (code != cli::kExitOk || o.no_wait) return code;
      return collect(p, out);
    }
    return fly_here(o, p, out);
  } catch (const Bad &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    return cli::kExitBadInput;
  } catch (const DatabaseError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    return cli::kExitBadInput;
  }
}

}  // namespace campaign
}  // namespace sim
