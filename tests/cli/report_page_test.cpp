// The report opened in headless Chromium: every plot is drawn, from the run's own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace {

// Gives the first of the two command names that the shell can find, so chromium wins where both
// are installed. An empty string means neither is there, which have_browser() turns into false.
std::string browser() {
  for (const char *b : {"chromium", "chromium-browser"})
    if (std::system((std::string("command -v ") + b + " >/dev/null 2>&1").c_str()) == 0) return b;
  return "";
}

// The page as the browser has it once its script has run.
std::string rendered_dom(const std::string &html) {
  // Callers check have_browser() first: with an empty name the command would begin with the flags
  // themselves.
  const std::string b = browser();
  const std::string cmd = b + clitest::headless_browser_flags() + " --virtual-time-budget=10000"
                              " --dump-dom 'file://" + html + "' 2>/dev/null";
  return clitest::run_command(cmd).output;
}

// A whole-number attribute of the element with that id, -1 if absent.
int attribute(const std::string &dom, const std::string &element_id, const std::string &name) {
  // The page is searched as text, not parsed. The search for the attribute starts at the id, so an
  // attribute written before the id in the same tag counts as absent.
  const size_t at = dom.find("id=\"" + element_id + "\"");
  if (at == std::string::npos) return -1;
  const size_t end = dom.find('>', at);
  // The leading space keeps the name from matching the tail of a longer one. A hit beyond the
  // tag's closing bracket belongs to a later element and is refused.
  const size_t a = dom.find(" " + name + "=\"", at);
  if (a == std::string::npos || a > end) return -1;
  // The 3 skips the space, the equals sign and the opening quote: for data-points, 11 characters
  // long, the value starts 14 past the hit. atoi stops at the closing quote and gives 0 for text
  // that is no number, so only -1 means absent.
  return std::atoi(dom.c_str() + a + name.size() + 3);
}

bool have_browser() {
  if (!browser().empty()) return true;
  // CI must have it; elsewhere the rest of the suite still runs
  if (std::getenv("CI")) ADD_FAILURE() << "no chromium: scripts/setup-report-test.sh installs it";
  // Tests still leave by their skip or return when CI has recorded the failure above; the recorded
  // failure then decides the test's result.
  return false;
}

// Every row of the event table as its cells' text, each followed by '|'.
std::vector<std::string> event_rows(const std::string &dom) {
  std::vector<std::string> rows;
  const size_t table = dom.find("id=\"event-table\"");
  if (table == std::string::npos) return rows;
  const size_t end = dom.find("</table>", table);
  // npos is the largest size_t, so the loop also ends when no further row is found, and an
  // unclosed table is read to the end of the page.
  for (size_t at = dom.find("<tr data-type", table); at < end; at = dom.find("<tr data-type", at + 1)) {
    const size_t close = dom.find("</tr>", at);
    std::string text = "|";
    // Cells are bounded by the row's end in the same way, or the next row's cells would be added
    // to this one.
    for (size_t td = dom.find("<td", at); td < close; td = dom.find("<td", td + 1)) {
      // Skips to the end of the opening tag, as a cell may carry attributes. Markup and entities
      // inside the cell are kept as they stand, so expected texts must be written escaped.
      const size_t from = dom.find('>', td) + 1;
      text += dom.substr(from, dom.find("</td>", from) - from) + "|";
    }
    rows.push_back(text);
  }
  return rows;
}

// The file on disk is checked first for anything that would fetch, then the rendered page is
// compared with the CSV and the event log of the same run.
TEST(ReportPage, OpensWithNoNetworkAndDrawsEveryPlotFromTheRun) {
  if (!have_browser()) GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";
  clitest::TempDir dir;
  const auto run = clitest::run_program("run clean_refuel --quiet --interval 1 --out '" + dir.path() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string html = clitest::read_text(dir.path() + "/report.html");
  // the inlined 3-D library carries loaders of its own that the page never calls
  const size_t library = html.find("<script id=\"replay-library\">");
  // Erases the library's text up to its closing tag; left in, its own loaders would trip the
  // search below. A page without the library is searched whole.
  if (library != std::string::npos) html.erase(library, html.find("</script>", library) - library);
  for (const char *fetch : {"src=\"http", "href=\"http", "url(http", "fetch(", "XMLHttpRequest", "<script src", "<link"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << "nothing is fetched: " << fetch;

  const std::string dom = rendered_dom(dir.path() + "/report.html");
  // Seven is the number of chart ids read below. The check is fatal because the point counts mean
  // nothing if the script stopped halfway.
  ASSERT_NE(dom.find("data-charts-drawn=\"7\""), std::string::npos) << dom.substr(0, 2000);
  const auto telemetry = clitest::read_csv(dir.path() + "/telemetry.csv");
  const int rows = static_cast<int>(telemetry.rows());
  ASSERT_GT(rows, 100);
  // Each series must have one point per telemetry row: with 200 rows, three series make 600
  // points, and a single dropped sample breaks the equality. The rotor, needle and track charts
  // below have only lower bounds.
  EXPECT_EQ(attribute(dom, "chart-flight", "data-points"), 3 * rows) << "altitude, airspeed, vertical speed";
  EXPECT_EQ(attribute(dom, "chart-attitude", "data-points"), 3 * rows) << "pitch, bank, heading";
  EXPECT_EQ(attribute(dom, "chart-nav", "data-points"), 6 * rows) << "three modes, contact, landed, view";
  EXPECT_EQ(attribute(dom, "chart-mass", "data-points"), 2 * rows) << "mass and the one propellant resource";
  EXPECT_GT(attribute(dom, "chart-rotor", "data-points"), 3 * rows);
  EXPECT_GT(attribute(dom, "chart-needles", "data-points"), 8 * rows);
  EXPECT_GT(attribute(dom, "chart-track", "data-points"), 10);
  const auto events = clitest::read_json_lines(dir.path() + "/events.jsonl");
  EXPECT_EQ(attribute(dom, "event-table", "data-events"), static_cast<int>(events.size()));
  EXPECT_NE(dom.find("class=\"ev-mark\" data-kind=\"flight\" title=\"#"), std::string::npos) << "events marked on the plots, with hover text";
  EXPECT_NE(dom.find("altitude [m]"), std::string::npos) << "axis titles carry units";
  EXPECT_NE(dom.find("tavrin-sim: clean_refuel"), std::string::npos) << "the title is the run's";
}

// A text attribute of the element with that id, "" if absent.
std::string text_attribute(const std::string &dom, const std::string &element_id, const std::string &name) {
  const size_t at = dom.find("id=\"" + element_id + "\"");
  if (at == std::string::npos) return "";
  const size_t end = dom.find('>', at);
  const size_t a = dom.find(" " + name + "=\"", at);
  if (a == std::string::npos || a > end) return "";
  const size_t from = a + name.size() + 3;
  return dom.substr(from, dom.find('"', from) - from);
}

// The body's attribute, which holds no id.
int body_attribute(const std::string &dom, const std::string &name) {
  // Without a body tag this is npos, the search from there finds nothing, and the result is -1.
  const size_t at = dom.find("<body");
  const size_t a = dom.find(" " + name + "=\"", at);
  if (a == std::string::npos || a > dom.find('>', at)) return -1;
  return std::atoi(dom.c_str() + a + name.size() + 3);
}

// A crash reads as one: the warning stands at the top of the page.
TEST(ReportPage, AHardImpactOfTheFocusVesselIsAWarningAtTheTop) {
  if (!have_browser()) GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";
  clitest::TempDir dir;
  const auto run = clitest::run_program("clean_refuel --quiet --set Tavrin.altitude=200 --set Tavrin.airspeed=30 --until 12 "
                                        "--interval 0.5 --out '" + dir.path() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string dom = rendered_dom(dir.path() + "/report.html");
  // The expected text stops after "8." so that the digits behind it may vary. The run itself still
  // exits with 0: a crash is an outcome, not a program failure.
  const size_t warning = dom.find("<div class=\"warning\">Warning: crash: Tavrin hit the ground at 8.");
  ASSERT_NE(warning, std::string::npos) << dom.substr(0, 3000);
  EXPECT_LT(warning, dom.find("id=\"summary\"")) << "above the figures";
  EXPECT_NE(dom.find("<td>crashed (Tavrin)</td>"), std::string::npos);
}

// A turn through north is one line: unwrapped past 0, read back on the axis in 0..360.
TEST(ReportPage, AHeadingThroughNorthIsOneLine) {
  if (!have_browser()) GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";
  clitest::TempDir dir;
  const std::string file = dir.write("turn.scn", "BEGIN_SHIPS\nT:TavrinClean\n  STATUS Orbiting Earth\n  POS 10 45\n"
                                                 "  ALT 3000\n  HEADING 10\n  FUEL 1\nEND\nEND_SHIPS\n"
                                                 "BEGIN_FLIGHTPLAN\n  AT 0 YAW 1 FOR 4\nEND_FLIGHTPLAN\n");
  const auto run = clitest::run_program("'" + file + "' --quiet --until 10 --out '" + dir.path() + "/out'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto csv = clitest::read_csv(dir.path() + "/out/telemetry.csv");
  // The heading starts at 10, so passing down through 0 ends near the top of the range, at 350 for
  // instance. The single wrap expected from the page below confirms that the line crossed north
  // once.
  ASSERT_GT(csv.col.at("heading_deg").back(), 180) << "the turn went through north";
  const std::string dom = rendered_dom(dir.path() + "/out/report.html");
  EXPECT_EQ(text_attribute(dom, "chart-attitude", "data-heading"), "unwrapped");
  EXPECT_EQ(attribute(dom, "chart-attitude", "data-heading-wraps"), 1);
}

// The armed sortie's page lists each missile release with its time and its vessel, and reads
// at a glance: events grouped by kind, a mesh set rebuilt one mesh at a time in one row, the 3-D
// replay right below the summary, heading without jumps through north, the helicopter's track
// over the missiles'.
TEST(ReportPage, EventTableListsTheMissileReleasesWithTheirTimes) {
  if (!have_browser()) GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";
  clitest::TempDir dir;
  const auto run = clitest::run_program("run armed_sortie --quiet --out '" + dir.path() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<std::string> expected;
  char buf[160];
  // The expected rows come from the event log, restricted to vessels that a module created.
  for (const auto &e : clitest::read_json_lines(dir.path() + "/events.jsonl"))
    if (e["type"] == "vessel_created" && e["by_module"] == true) {
      const std::string name = e["vessel"];
      // Builds the row in the form event_rows() gives, from the time cell on. The time must have
      // three decimals, as the comparison is of text.
      std::snprintf(buf, sizeof buf, "|%.3f|%d|%s|stores|released: %s (Ombrel\\%s)|", e["t_s"].get<double>(),
                    e["frame"].get<int>(), name.c_str(), name.c_str(), name.c_str());
      expected.push_back(buf);
    }
  // Without this count, two empty lists would compare equal below.
  ASSERT_EQ(expected.size(), 8u);
  std::vector<std::string> listed;
  const std::string dom = rendered_dom(dir.path() + "/report.html");
  const auto rows = event_rows(dom);
  // The row number is cut off by starting at the second bar: "|1|0.000|0|" becomes "|0.000|0|".
  // Numbers depend on how many rows were folded before. The comparison that follows also fixes the
  // order of the releases.
  for (const auto &row : rows)
    if (row.find("released: ") != std::string::npos) listed.push_back(row.substr(row.find('|', 1)));
  EXPECT_EQ(listed, expected);

  const auto events = clitest::read_json_lines(dir.path() + "/events.jsonl");
  EXPECT_EQ(attribute(dom, "event-table", "data-events"), static_cast<int>(events.size())) << "every event, folded or not";
  // Folding must save more than 50 rows, while data-events still counts each logged event.
  EXPECT_LT(attribute(dom, "event-table", "data-rows"), static_cast<int>(events.size()) - 50);
  // The arrow is written with its entity because the dumped DOM escapes the bracket.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "|1|0.000|0|Tavrin|meshes|mesh set changed 12 times: 0 -&gt; 11 meshes|"),
            rows.end())
      << rows.front();
  EXPECT_EQ(text_attribute(dom, "event-kinds", "data-on"), "flight,stores,plan") << "the few kinds that tell the flight";
  for (const char *kind : {"flight", "stores", "plan", "keys", "sound", "meshes"})
    EXPECT_NE(dom.find(std::string("id=\"kind-") + kind + "\""), std::string::npos) << kind;
  EXPECT_NE(dom.find("<tr data-type=\"key\" data-kind=\"keys\" class=\"off\">"), std::string::npos) << "keys hidden at first";
  EXPECT_GT(attribute(dom, "chart-flight", "data-labels"), 10) << "markers labelled where there is room";

  // Both helpers give -1 for a missing attribute, so the check against 0 also proves that the
  // replay's position was recorded.
  const int replay = body_attribute(dom, "data-replay-top"), table = body_attribute(dom, "data-events-top");
  EXPECT_GT(replay, 0);
  EXPECT_LT(replay, 1000) << "right below the summary";
  EXPECT_LT(replay, table);
  EXPECT_GT(attribute(dom, "chart-attitude", "data-heading-wraps"), 0) << "the sortie turns through north";
  EXPECT_EQ(text_attribute(dom, "chart-track", "data-last-line"), "Tavrin") << "drawn last, over the missiles";
}

// A thousand vessels leave a page that stays small and still draws every vessel's track.
TEST(ReportPage, AThousandVesselPageStaysUnderFiveMegabytes) {
  // There is no browser check at the start: the size and CSV checks need none and run everywhere.
  clitest::TempDir dir;
  std::string ships;
  for (int i = 0; i < 1000; ++i) {
    // Lays the vessels on a grid of 40 columns and 25 rows. The division is an integer one, so the
    // second coordinate steps once per 40 vessels: number 41 stands at 12.5005 41.9005.
    ships += "T" + std::to_string(i) + ":Quarn\\Plenmor-Droptanks\n  STATUS Landed Earth\n  POS " +
             std::to_string(12.5 + 0.0005 * (i % 40)) + " " + std::to_string(41.9 + 0.0005 * (i / 40)) + "\nEND\n";
  }
  // At 60 Hz and acceleration 100 a frame is about 1.67 s, so 600 s take some 360 frames, which
  // leaves room above the 300 points per vessel asked for below.
  const std::string file = dir.write("crowd.scn", "BEGIN_SHIPS\n" + ships + "END_SHIPS\nBEGIN_FLIGHTPLAN\n  AT 0 TIMEACC 100\nEND_FLIGHTPLAN\n");
  const auto run = clitest::run_program("run '" + file + "' --quiet --until 600 --out '" + dir.path() + "/out'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string html = clitest::read_text(dir.path() + "/out/report.html");
  EXPECT_LT(html.size(), 5u * 1000 * 1000);
  const std::string tracks = clitest::read_text(dir.path() + "/out/tracks.csv");
  EXPECT_GT(std::count(tracks.begin(), tracks.end(), '\n'), 1000 * 300) << "the CSV keeps every track point";
  // A return rather than a skip, so that the checks already made count as a pass where no browser
  // is needed.
  if (!have_browser()) return;
  const std::string dom = rendered_dom(dir.path() + "/out/report.html");
  // The page may be thinned to stay small, but not by leaving vessels out.
  EXPECT_EQ(attribute(dom, "chart-track", "data-vessels"), 1000);
}

}  // namespace
