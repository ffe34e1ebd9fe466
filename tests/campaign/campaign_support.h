// Campaign tests' shared pieces: writing a campaign file, reading its database.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace campaigntest {

// Rows of a query as text, columns joined by '|'.
inline std::vector<std::string> query(const std::string &db_path, const std::string &sql) {
  std::vector<std::string> rows;
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt *s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char *t = sqlite3_column_text(s, i);
        row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char *>(t) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// Everything two campaigns flown alike must share: each run's parameters, outcome and figures.
inline std::vector<std::string> results(const std::string &db_path) {
  std::vector<std::string> rows = query(db_path, "SELECT id, parameters, outcome, exit_code FROM runs ORDER BY id");
  for (const std::string &r : query(db_path, "SELECT run_id, vessel, figure, value FROM figures ORDER BY run_id, vessel, figure"))
    rows.push_back(r);
  return rows;
}

}  // namespace campaigntest
