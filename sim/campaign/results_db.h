// The campaign's results in one SQLite file: a row per finished run, the figures per vessel, the
// parameters per run. Only the coordinator writes; WAL and a busy timeout let a reader (--table,
// a spreadsheet) look while it does. Every value goes in as a bound parameter.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/campaign/run_figures.h"
#include "sim/campaign/run_plan.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sim {
namespace campaign {

struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RunRecord {
  long id = 0;
  std::vector<Setting> parameters;
  std::string outcome;     // the summary's, or crashed / timeout / failed
  std::string message;
  int exit_code = 0;
  double wall_seconds = 0;
  std::string folder;      // relative to the campaign folder
  std::vector<Figure> figures;
  bool failed() const { return exit_code != 0; }
};

class ResultsDb {
 public:
  explicit ResultsDb(const std::string &path);
  ~ResultsDb();
  ResultsDb(const ResultsDb &) = delete;
  ResultsDb &operator=(const ResultsDb &) = delete;

  // The campaign file's text the database was made for; empty for a new database.
  std::string campaign_text();
  void set_campaign_text(const std::string &text);
  // Replaces the run's rows, in one transaction.
  void add(const RunRecord &r);
  // Ids of the runs recorded, in order.
  void each_id(const std::function<void(long)> &f);
  void each_run(const std::function<void(const RunRecord &)> &f, bool with_figures);
  long count(bool failed_only);

 private:
  void exec(const char *sql);
  sqlite3_stmt *prepare(const char *sql);
  sqlite3 *db_ = nullptr;
  std::string path_;
};

}  // namespace campaign
}  // namespace sim
