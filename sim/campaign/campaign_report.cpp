/*
 * Writes a campaign's results as a single HTML page with styles, chart library and data inlined.
 * write_campaign_report settles which figures to chart, then copies the page template from marker
 * to marker and fills the gaps, adding the runs to the JSON as the database hands them over. The
 * page's own script reads that JSON by key and by array position, so the writer and the script
 * have to change together. Record text goes in through script_json, and the campaign's name
 * reaches the title through html_text.
 */
#include "sim/campaign/campaign_report.h"

#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "sim/report/chart_library.h"
#include "sim/report/output_file.h"

namespace sim {
namespace campaign {
namespace {

using nlohmann::ordered_json;

// Charted when the campaign file chooses none, for every vessel that has them.
const char *const kDefaultFigures[] = {"max_altitude_m", "max_airspeed_mps", "propellant_used_kg", "range_m"};
const size_t kMaxDefaultCharts = 8;
// Limits the table of failed runs; the page gives the number beyond it, as D.failed still counts
// them.
const size_t kMaxListedFailures = 500;

// The markers must stay in the order styles, data, script, as the writer passes over the page
// once. The script draws one chart per varied parameter and figure that has points, and colours
// them by the first other grid parameter. Points are joined only over a grid parameter, with no
// random draws and no vessel pattern. In a run's array, index 5 holds the parameter values and 6
// the figure values; in a failure's array, 0 to 4 are id, outcome, exit code, folder and message.
const char *const kPage = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>@TITLE@ - tavrin-sim campaign</title>
<style>@LIBRARY_STYLES@</style>
<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; } h2 { font-size: 1.15em; margin-top: 1.6em; }
table { border-collapse: collapse; } td, th { padding: 2px 10px; border-bottom: 1px solid #ddd; text-align: left; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; } .chart { border: 1px solid #ddd; padding: 6px; }
.bad { color: #b00; } .note { color: #666; }
</style></head><body>
<h1>Campaign @TITLE@</h1>
<div id="head"></div>
<h2>Outcomes</h2><div id="outcomes"></div>
<h2>Figures over the varied parameters</h2><div class="charts" id="charts"></div>
<h2>Failed runs</h2><div id="failures"></div>
<p class="note" id="library"></p>
<script id="campaign-data" type="application/json">@DATA@</script>
<script>@LIBRARY_SCRIPT@</script>
<script>
(function () {
  var D = JSON.parse(document.getElementById('campaign-data').textContent);
  function el(tag, text, cls) { var e = document.createElement(tag); if (text !== undefined) e.textContent = text; if (cls) e.className = cls; return e; }
  document.getElementById('library').textContent = 'Charts drawn with ' + D.library + '.';
  var head = document.getElementById('head');
  head.appendChild(el('p', D.recorded + ' of ' + D.planned + ' runs recorded, ' + D.failed + ' failed. Scenario: ' + D.scenario +
    (D.charted < D.recorded ? ' (charts show the first ' + D.charted + ' runs)' : '')));
  var counts = D.outcome_counts;
  var t = el('table'); var hr = el('tr'); hr.appendChild(el('th', 'outcome')); hr.appendChild(el('th', 'runs')); t.appendChild(hr);
  Object.keys(counts).sort().forEach(function (k) { var tr = el('tr'); tr.appendChild(el('td', k)); tr.appendChild(el('td', String(counts[k]))); t.appendChild(tr); });
  document.getElementById('outcomes').appendChild(t);
  var COLORS = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2', '#17becf', '#7f7f7f', '#bcbd22'];
  var charts = document.getElementById('charts');
  if (!D.params.length) charts.appendChild(el('p', 'No parameter is varied: nothing to chart.', 'note'));
  D.params.forEach(function (p, pi) {
    // a line per value of the first other grid parameter, when there is one
    var gi = -1; D.params.forEach(function (q, qi) { if (gi < 0 && qi !== pi && D.grid[qi]) gi = qi; });
    D.figures.forEach(function (f, fi) {
      // a line through the grid's values, unless random draws or many vessels give a cloud
      var lines = D.grid[pi] && !D.random_count && f.indexOf('*') < 0;
      var pts = [];
      D.runs.forEach(function (r) { (r[6][fi] || []).forEach(function (y) { if (y !== null) pts.push([r[5][pi], gi >= 0 ? r[5][gi] : 0, y]); }); });
      if (!pts.length) return;
      pts.sort(function (a, b) { return a[0] - b[0]; });
      var groups = []; pts.forEach(function (q) { if (groups.indexOf(q[1]) < 0) groups.push(q[1]); }); groups.sort(function (a, b) { return a - b; });
      var xs = [], data, series = [{ label: p }];
      if (lines) {
        pts.forEach(function (q) { if (!xs.length || xs[xs.length - 1] !== q[0]) xs.push(q[0]); });
        data = [xs];
        groups.forEach(function (g) { var ys = xs.map(function () { return null; }); pts.forEach(function (q) { if (q[1] === g) ys[xs.indexOf(q[0])] = q[2]; }); data.push(ys); });
      } else {
        xs = pts.map(function (q) { return q[0]; }); data = [xs];
        groups.forEach(function (g) { data.push(pts.map(function (q) { return q[1] === g ? q[2] : null; })); });
      }
      groups.forEach(function (g, k) {
        var c = COLORS[k % COLORS.length];
        series.push({ label: gi >= 0 ? D.params[gi] + ' = ' + g : f, stroke: c, spanGaps: lines,
          paths: lines ? undefined : function () { return null; }, points: { show: true, size: lines ? 5 : 4, stroke: c, fill: c } });
      });
      var box = el('div', undefined, 'chart'); charts.appendChild(box);
      // a margin either side, so that the points at the ends are inside the drawn range
      var lo = xs[0], hi = xs[xs.length - 1], pad = (hi - lo) * 0.05 || Math.abs(lo) * 0.05 || 1;
      new uPlot({ title: f + ' over ' + p, width: 480, height: 300,
        scales: { x: { time: false, range: function () { return [lo - pad, hi + pad]; } } }, series: series,
        axes: [{ label: p }, { label: f, size: 70 }] }, data, box);
    });
  });
  var fails = document.getElementById('failures');
  if (!D.failures.length) fails.appendChild(el('p', 'None.'));
  else {
    var ft = el('table'); var h = el('tr'); ['run', 'outcome', 'exit', 'message', 'folder'].forEach(function (x) { h.appendChild(el('th', x)); }); ft.appendChild(h);
    D.failures.forEach(function (r) {
      var tr = el('tr'); tr.appendChild(el('td', String(r[0]))); tr.appendChild(el('td', r[1], 'bad')); tr.appendChild(el('td', String(r[2])));
      tr.appendChild(el('td', r[4])); var td = el('td'); var a = el('a', r[3]); a.href = r[3] + '/'; td.appendChild(a); tr.appendChild(td); ft.appendChild(tr);
    });
    fails.appendChild(ft);
    if (D.failed > D.failures.length) fails.appendChild(el('p', (D.failed - D.failures.length) + ' more in the database.', 'note'));
  }
})();
</script></body></html>
)HTML";

// Compact output. Bytes that are not valid UTF-8, which a run's message might contain, are
// replaced, since dump would otherwise throw and the report would be lost.
std::string json_text(const ordered_json &j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// The figures to chart: the campaign's choice, or the default ones of every vessel that has them.
// A vessel pattern ("*", "Stryvel*") gathers a figure of many vessels into one chart.
std::vector<std::string> chosen_figures(ResultsDb &db, const Campaign &c) {
  if (!c.figures.empty()) return c.figures;
  // The set drops the repeats that come from meeting the same vessel in run after run, and gives
  // the charts a fixed order.
  std::set<std::string> found;
  long seen = 0;
  db.each_run(
      [&](const RunRecord &r) {
        // The first records are taken as a sample of which figures the vessels have; later ones
        // are passed over.
        if (seen++ > 50) return;
        // range_m is filed under the vessel "*", so the ranges of all vessels share one chart,
        // while the other defaults get a chart per vessel.
        for (const Figure &f : r.figures)
          for (const char *name : kDefaultFigures)
            if (f.name == name && !f.vessel.empty()) found.insert((f.name == "range_m" ? std::string("*") : f.vessel) + "." + f.name);
      },
      true);
  std::vector<std::string> out(found.begin(), found.end());
  // Keeps the first eight in sorted order, where "*.range_m" comes ahead of names that start with
  // a letter.
  if (out.size() > kMaxDefaultCharts) out.resize(kMaxDefaultCharts);
  return out;
}

// A vessel name, or a prefix ending in '*': "*" is every vessel, "Stryvel*" every missile.
bool matches(const std::string &pattern, const std::string &vessel) {
  // Without a closing star the whole name has to be equal.
  if (pattern.empty() || pattern.back() != '*') return vessel == pattern;
  // Compares the characters before the star: seven for "Stryvel*", so "Stryvel2" matches and
  // "Stry" does not. For "*" that is none, which fits every name but the empty one, so figures
  // without a vessel stay out.
  return !vessel.empty() && vessel.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
}

// Values of figure "<vessel>.<name>" in a run: one, or one per vessel a pattern matches.
ordered_json values_of(const RunRecord &r, const std::string &figure) {
  // Splits at the last dot, so a vessel's name may contain dots itself. The figure must have one:
  // read_campaign checks this for chosen figures, and the defaults are built with it.
  const size_t dot = figure.rfind('.');
  const std::string vessel = figure.substr(0, dot), name = figure.substr(dot + 1);
  // An array even for a single value, because the script loops over it; it is empty when the run
  // lacks the figure.
  ordered_json out = ordered_json::array();
  for (const Figure &f : r.figures)
    if (f.name == name && matches(vessel, f.vessel)) out.push_back(f.value);
  return out;
}

}  // namespace

namespace {

// JSON text safe inside a script element.
std::string script_json(const ordered_json &j) {
  std::string t = json_text(j);
  // A "</script>" inside a message would end the element early. In JSON "\/" is just another way
  // to write a slash, so the parsed text is unchanged. The search resumes three characters on,
  // past the replacement.
  for (size_t p = t.find("</"); p != std::string::npos; p = t.find("</", p + 3)) t.replace(p, 2, "<\\/");
  return t;
}

// Works character by character, so the ampersands it adds are not escaped again. It serves text
// between tags, not attribute values.
std::string html_text(const std::string &s) {
  std::string out;
  for (char ch : s) {
    if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '&') out += "&amp;";
    else out += ch;
  }
  return out;
}

}  // namespace

// Returns false when the output cannot be opened or committed. The records are read twice when the
// campaign file names no figures: once to choose them and once to write them.
bool write_campaign_report(ResultsDb &db, const Campaign &c, const RunPlan &plan, const std::string &path) {
  const std::vector<std::string> figures = chosen_figures(db, c);
  const std::vector<std::string> params = plan.parameters();
  // One flag per field, true for grid and false for random. The script uses the same index for
  // grid, params and each run's values, so this order, grids first, has to agree with
  // plan.parameters().
  ordered_json grid = ordered_json::array();
  for (const GridAxis &g : c.grid)
    for (size_t i = 0; i < g.fields.size(); ++i) grid.push_back(true);
  for (const Dispersion &d : c.random)
    for (size_t i = 0; i < d.fields.size(); ++i) grid.push_back(false);
  std::string page = kPage;
  for (size_t at = page.find("@TITLE@"); at != std::string::npos; at = page.find("@TITLE@"))
    page.replace(at, 7, html_text(c.name));
  report::OutputFile out(path);   // whole under its name, or left under its partial name
  if (!out.is_open()) return false;
  // Writes the template from `from` up to the marker and moves `from` past it. The marker has to
  // be present at or after `from`, so the calls must follow the page's order.
  auto put_until = [&](size_t &from, const char *marker) {
    const size_t at = page.find(marker, from);
    out << page.substr(from, at - from);
    from = at + std::string(marker).size();
  };
  size_t from = 0;
  put_until(from, "@LIBRARY_STYLES@");
  out << report::kChartLibraryStyles;
  put_until(from, "@DATA@");
  // params and figures set the order of the inner arrays of every run written below.
  const ordered_json head = {{"library", report::kChartLibraryName}, {"name", c.name}, {"scenario", c.scenario},
                             {"planned", plan.size()}, {"params", params}, {"grid", grid},
                             {"random_count", c.random.size()}, {"figures", figures}};
  std::string text = script_json(head);
  text.pop_back();   // the closing brace: the runs follow, written one by one as they are read
  out << text << ",\"runs\":[";
  // Failures are gathered here while the runs are being written, because both go into the same
  // JSON and the runs array is still open.
  ordered_json failures = ordered_json::array();
  std::map<std::string, long> outcome_counts;
  long recorded = 0, failed = 0;
  db.each_run(
      [&](const RunRecord &r) {
        ++recorded;
        // Counting comes before the cut-off for charts, so totals, outcomes and failures cover
        // runs that are not charted.
        ++outcome_counts[r.outcome];
        if (r.failed() && failures.size() < kMaxListedFailures) failures.push_back({r.id, r.outcome, r.exit_code, r.folder, r.message});
        if (r.failed()) ++failed;
        if (recorded > kMaxChartedRuns) return;
        ordered_json p = ordered_json::array(), f = ordered_json::array();
        std::map<std::string, double> by_field;
        for (const Setting &s : r.parameters) by_field[s.field] = s.value;
        // A parameter the run did not record becomes null and keeps its place, otherwise the
        // values after it would shift to the wrong parameter.
        for (const std::string &name : params) p.push_back(by_field.count(name) ? ordered_json(by_field[name]) : ordered_json());
        for (const std::string &name : figures) f.push_back(values_of(r, name));
        // The comma goes before every run but the first, which leaves the array valid for any
        // number of runs, none included.
        out << (recorded > 1 ? "," : "") << script_json({r.id, r.outcome, r.exit_code, r.folder, r.message, p, f});
      },
      true);
  ordered_json counts = ordered_json::object();
  for (const auto &[k, v] : outcome_counts) counts[k] = v;
  // Closes the runs array and adds the totals, known only now that every record has been read; the
  // last brace replaces the one popped from the head.
  out << "],\"recorded\":" << recorded << ",\"failed\":" << failed << ",\"charted\":" << std::min(recorded, kMaxChartedRuns)
      << ",\"failures\":" << script_json(failures) << ",\"outcome_counts\":" << script_json(counts) << "}";
  put_until(from, "@LIBRARY_SCRIPT@");
  out << report::kChartLibraryScript;
  // What remains after the last marker is the page's own script and the closing tags. It follows
  // the library because it uses uPlot as soon as it runs.
  out << page.substr(from);
  // Until the commit succeeds the page is not under its final name, so the result tells the caller
  // whether the report can be found at path.
  return out.commit();
}

}  // namespace campaign
}  // namespace sim
