/*
 * Stores and reads back campaign runs through SQLite's C interface. Opening the database sets the
 * lock wait and journal mode and creates the tables; add() then writes a run across three tables
 * in one transaction, and each_run() rebuilds a record per row for its callback. Statements are
 * held by a owning pointer that finalises them on every way out, exceptions included, and failures
 * to open, prepare or write surface as DatabaseError.
 */
#include "sim/campaign/results_db.h"

#include <sqlite3.h>

#include <memory>

#include <nlohmann/json.hpp>

namespace sim {
namespace campaign {
namespace {

const int kBusyTimeoutMs = 10000;

// IF NOT EXISTS lets an existing database be reopened with its rows intact. The composite keys
// allow one value per run and field, and one per run, vessel and figure.
const char *const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY, parameters TEXT NOT NULL, outcome TEXT NOT NULL, message TEXT NOT NULL,
  exit_code INTEGER NOT NULL, wall_seconds REAL NOT NULL, folder TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS parameters (
  run_id INTEGER NOT NULL, field TEXT NOT NULL, value REAL NOT NULL, PRIMARY KEY (run_id, field));
CREATE TABLE IF NOT EXISTS figures (
  run_id INTEGER NOT NULL, vessel TEXT NOT NULL, figure TEXT NOT NULL, value REAL NOT NULL,
  PRIMARY KEY (run_id, vessel, figure));
)SQL";

struct Finalize {
  void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// SQLite hands back a null pointer for NULL, which becomes an empty string. The text is copied
// because SQLite's buffer lasts only until the statement moves on.
std::string column_text(sqlite3_stmt *s, int i) {
  const unsigned char *t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char *>(t) : "";
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as params.dump() may be
// gone before the step.
void bind_text(sqlite3_stmt *s, int i, const std::string &t) { sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT); }

}  // namespace

ResultsDb::ResultsDb(const std::string &path) : path_(path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually leaves a handle even when opening fails: the message is read from it first,
    // then it is closed. It is null only when no memory could be had for it.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DatabaseError(path + ": " + why);
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  exec("PRAGMA journal_mode=WAL");
  // With WAL, NORMAL syncs less often: a power cut may lose the latest commits but does not
  // corrupt the file.
  exec("PRAGMA synchronous=NORMAL");
  exec(kSchema);
}

ResultsDb::~ResultsDb() { sqlite3_close(db_); }

void ResultsDb::exec(const char *sql) {
  char *error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw DatabaseError(path_ + ": " + why);
  }
}

// The caller owns the result and must finalise it before the database is closed; wrapping it in a
// Statement at once does both.
sqlite3_stmt *ResultsDb::prepare(const char *sql) {
  sqlite3_stmt *s = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
  return s;
}

std::string ResultsDb::campaign_text() {
  Statement s(prepare("SELECT value FROM meta WHERE key = 'campaign'"));
  return sqlite3_step(s.get()) == SQLITE_ROW ? column_text(s.get(), 0) : "";
}

void ResultsDb::set_campaign_text(const std::string &text) {
  Statement s(prepare("INSERT OR REPLACE INTO meta (key, value) VALUES ('campaign', ?1)"));
  bind_text(s.get(), 1, text);
  if (sqlite3_step(s.get()) != SQLITE_DONE) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
}

void ResultsDb::add(const RunRecord &r) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Setting &p : r.parameters) params[p.field] = p.value;
  // IMMEDIATE takes the write lock here, so any waiting for another writer happens before the
  // first change.
  exec("BEGIN IMMEDIATE");
  try {
    // Replacing the runs row does not touch the other two tables. If run 7 had 12 figures and now
    // has 9, the 3 left over would stay without these deletes.
    Statement del_p(prepare("DELETE FROM parameters WHERE run_id = ?1"));
    Statement del_f(prepare("DELETE FROM figures WHERE run_id = ?1"));
    for (sqlite3_stmt *s : {del_p.get(), del_f.get()}) {
      sqlite3_bind_int64(s, 1, r.id);
      if (sqlite3_step(s) != SQLITE_DONE) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
    }
    Statement run(prepare("INSERT OR REPLACE INTO runs (id, parameters, outcome, message, exit_code, wall_seconds, folder) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    sqlite3_bind_int64(run.get(), 1, r.id);
    bind_text(run.get(), 2, params.dump());
    bind_text(run.get(), 3, r.outcome);
    bind_text(run.get(), 4, r.message);
    sqlite3_bind_int(run.get(), 5, r.exit_code);
    sqlite3_bind_double(run.get(), 6, r.wall_seconds);
    bind_text(run.get(), 7, r.folder);
    if (sqlite3_step(run.get()) != SQLITE_DONE) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
    Statement par(prepare("INSERT OR REPLACE INTO parameters (run_id, field, value) VALUES (?1, ?2, ?3)"));
    for (const Setting &p : r.parameters) {
      // A statement must be reset before it is bound and stepped again; on the first pass this
      // does nothing. If a name occurs twice in the record, the later value wins.
      sqlite3_reset(par.get());
      sqlite3_bind_int64(par.get(), 1, r.id);
      bind_text(par.get(), 2, p.field);
      sqlite3_bind_double(par.get(), 3, p.value);
      if (sqlite3_step(par.get()) != SQLITE_DONE) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
    }
    Statement fig(prepare("INSERT OR REPLACE INTO figures (run_id, vessel, figure, value) VALUES (?1, ?2, ?3, ?4)"));
    for (const Figure &f : r.figures) {
      sqlite3_reset(fig.get());
      sqlite3_bind_int64(fig.get(), 1, r.id);
      bind_text(fig.get(), 2, f.vessel);
      bind_text(fig.get(), 3, f.name);
      sqlite3_bind_double(fig.get(), 4, f.value);
      if (sqlite3_step(fig.get()) != SQLITE_DONE) throw DatabaseError(path_ + ": " + sqlite3_errmsg(db_));
    }
    exec("COMMIT");
  } catch (...) {
    // The statements were already finalised as the try block unwound. The rollback's own result is
    // ignored so that the first error is the one rethrown.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void ResultsDb::each_id(const std::function<void(long)> &f) {
  Statement s(prepare("SELECT id FROM runs ORDER BY id"));
  while (sqlite3_step(s.get()) == SQLITE_ROW) f(static_cast<long>(sqlite3_column_int64(s.get(), 0)));
}

void ResultsDb::each_run(const std::function<void(const RunRecord &)> &f, bool with_figures) {
  Statement s(prepare("SELECT id, parameters, outcome, message, exit_code, wall_seconds, folder FROM runs ORDER BY id"));
  // Prepared once and rebound for each run; the key's order makes the figures come out by vessel,
  // then name.
  Statement figs(prepare("SELECT vessel, figure, value FROM figures WHERE run_id = ?1 ORDER BY vessel, figure"));
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    RunRecord r;
    r.id = static_cast<long>(sqlite3_column_int64(s.get(), 0));
    // Parameters are read from the JSON column, which keeps the order they were given in, rather
    // than from the parameters table. With exceptions off, text that does not parse yields no
    // object and the run is passed on without parameters.
    const auto params = nlohmann::ordered_json::parse(column_text(s.get(), 1), nullptr, false);
    if (params.is_object())
      for (auto it = params.begin(); it != params.end(); ++it)
        if (it->is_number()) r.parameters.push_back({it.key(), it->get<double>()});
    r.outcome = column_text(s.get(), 2);
    r.message = column_text(s.get(), 3);
    r.exit_code = sqlite3_column_int(s.get(), 4);
    r.wall_seconds = sqlite3_column_double(s.get(), 5);
    r.folder = column_text(s.get(), 6);
    if (with_figures) {
      sqlite3_reset(figs.get());
      sqlite3_bind_int64(figs.get(), 1, r.id);
      while (sqlite3_step(figs.get()) == SQLITE_ROW)
        r.figures.push_back({column_text(figs.get(), 0), column_text(figs.get(), 1), sqlite3_column_double(figs.get(), 2)});
    }
    // The record lives only for this call, so a callback that needs it later must copy it.
    f(r);
  }
}

long ResultsDb::count(bool failed_only) {
  // Failure is judged by the exit code, as in RunRecord::failed(), not by the outcome text.
  Statement s(prepare(failed_only ? "SELECT COUNT(*) FROM runs WHERE exit_code != 0" : "SELECT COUNT(*) FROM runs"));
  return sqlite3_step(s.get()) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(s.get(), 0)) : 0;
}

}  // namespace campaign
}  // namespace sim
