// The report opened in headless Chromium: every plot is drawn, from the run's own data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

std::string browser() {
  for (const char *b : {"chromium", "chromium-browser"})
    if (std::system((std::string("command -v ") + b + " >/dev/null 2>&1").c_str()) == 0) return b;
  return "";
}

// The page as the browser has it once its script has run.
std::string rendered_dom(const std::string &html) {
  const std::string b = browser();
  const std::string cmd = b + " --headless --no-sandbox --disable-gpu --no-first-run --virtual-time-budget=10000"
                              " --dump-dom 'file://" + html + "' 2>/dev/null";
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A whole-number attribute of the element with that id, -1 if absent.
int attribute(const std::string &dom, const std::string &element_id, const std::string &name) {
  const size_t at = dom.find("id=\"" + element_id + "\"");
  if (at == std::string::npos) return -1;
  const size_t end = dom.find('>', at);
  const size_t a = dom.find(" " + name + "=\"", at);
  if (a == std::string::npos || a > end) return -1;
  return std::atoi(dom.c_str() + a + name.size() + 3);
}

TEST(ReportPage, OpensWithNoNetworkAndDrawsEveryPlotFromTheRun) {
  if (browser().empty()) {
    // CI must have it; elsewhere the rest of the suite still runs
    if (std::getenv("CI")) FAIL() << "no chromium: scripts/setup-report-test.sh installs it";
    GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";
  }
  clitest::TempDir dir;
  const auto run = clitest::run_program("run clean_refuel --quiet --interval 1 --out '" + dir.path() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string html = clitest::read_text(dir.path() + "/report.html");
  // the inlined 3-D library carries loaders of its own that the page never calls
  const size_t library = html.find("<script id=\"replay-library\">");
  if (library != std::string::npos) html.erase(library, html.find("</script>", library) - library);
  for (const char *fetch : {"src=\"http", "href=\"http", "url(http", "fetch(", "XMLHttpRequest", "<script src", "<link"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << "nothing is fetched: " << fetch;

  const std::string dom = rendered_dom(dir.path() + "/report.html");
  ASSERT_NE(dom.find("data-charts-drawn=\"6\""), std::string::npos) << dom.substr(0, 2000);
  const auto telemetry = clitest::read_csv(dir.path() + "/telemetry.csv");
  const int rows = static_cast<int>(telemetry.rows());
  ASSERT_GT(rows, 100);
  EXPECT_EQ(attribute(dom, "chart-flight", "data-points"), 3 * rows) << "altitude, airspeed, vertical speed";
  EXPECT_EQ(attribute(dom, "chart-mass", "data-points"), 2 * rows) << "mass and the one propellant resource";
  EXPECT_GT(attribute(dom, "chart-rotor", "data-points"), 2 * rows);
  EXPECT_GT(attribute(dom, "chart-needles", "data-points"), 8 * rows);
  EXPECT_GT(attribute(dom, "chart-track", "data-points"), 10);
  const auto events = clitest::read_json_lines(dir.path() + "/events.jsonl");
  EXPECT_EQ(attribute(dom, "chart-events", "data-points"), static_cast<int>(events.size()));
  EXPECT_NE(dom.find("tavrin-sim: clean_refuel"), std::string::npos) << "the title is the run's";
}

}  // namespace
