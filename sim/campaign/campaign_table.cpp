/*
 * Turns the recorded runs into text in two ways, both fed by ResultsDb::each_run. The terminal
 * table is streamed in one pass and leaves the figures unread. The CSV takes two passes, the first
 * to collect the columns and the second to write the rows, so that runs with different parameters
 * or figures still line up.
 */
#include "sim/campaign/campaign_table.h"

#include <cstdio>
#include <map>
#include <set>

#include "sim/report/output_file.h"

namespace sim {
namespace campaign {
namespace {

// A field with a comma, quote or line break is wrapped in quotes and its own quotes are doubled:
// a"b,c becomes "a""b,c". Other text passes unchanged.
std::string cell(const std::string &s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string figure_name(const Figure &f) { return f.vessel.empty() ? f.name : f.vessel + "." + f.name; }

}  // namespace

void print_table(ResultsDb &db, std::ostream &out) {
  bool header = false;
  db.each_run(
      [&](const RunRecord &r) {
        // The header waits for the first run, whose parameters name the columns; with no runs only
        // the totals line is printed.
        if (!header) {
          out << "run     outcome    exit  wall_s";
          for (const Setting &p : r.parameters) out << "  " << p.field;
          out << "  message\n";
          header = true;
        }
        char buf[96];
        std::snprintf(buf, sizeof buf, "%-7ld %-10s %4d %7.2f", r.id, r.outcome.c_str(), r.exit_code, r.wall_seconds);
        out << buf;
        for (const Setting &p : r.parameters) out << "  " << number_text(p.value);
        out << (r.message.empty() ? "" : "  " + r.message) << '\n';
      },
      false);
  out << db.count(false) << " run(s), " << db.count(true) << " failed\n";
}

bool write_csv(ResultsDb &db, const std::string &path, std::ostream &err) {
  // the columns are every parameter and figure any run has; a pass to find them first
  std::vector<std::string> params;
  std::set<std::string> seen_params, figure_set;
  db.each_run(
      [&](const RunRecord &r) {
        // Parameters keep the order they are first met in, the set only catching repeats; figures
        // come out sorted by name.
        for (const Setting &p : r.parameters)
          if (seen_params.insert(p.field).second) params.push_back(p.field);
        for (const Figure &f : r.figures) figure_set.insert(figure_name(f));
      },
      true);
  const std::vector<std::string> figures(figure_set.begin(), figure_set.end());
  report::OutputFile out(path);
  if (!out.is_open()) {
    err << "tavrin-sim: " << path << ": " << out.error() << '\n';
    return false;
  }
  out << "run,outcome,exit_code,wall_seconds,message";
  for (const std::string &p : params) out << ',' << cell(p);
  for (const std::string &f : figures) out << ',' << cell(f);
  out << '\n';
  db.each_run(
      [&](const RunRecord &r) {
        out << r.id << ',' << cell(r.outcome) << ',' << r.exit_code << ',' << number_text(r.wall_seconds) << ','
            << cell(r.message);
        // The prefixes keep a parameter and a figure of the same name apart. A name this run lacks
        // gives an empty cell, not a zero.
        std::map<std::string, double> values;
        for (const Setting &p : r.parameters) values["p:" + p.field] = p.value;
        for (const Figure &f : r.figures) values["f:" + figure_name(f)] = f.value;
        for (const std::string &p : params) out << ',' << (values.count("p:" + p) ? number_text(values["p:" + p]) : "");
        for (const std::string &f : figures) out << ',' << (values.count("f:" + f) ? number_text(values["f:" + f]) : "");
        out << '\n';
      },
      true);
  if (!out.commit()) {
    err << "tavrin-sim: " << out.error() << '\n';
    return false;
  }
  return true;
}

}  // namespace campaign
}  // namespace sim
