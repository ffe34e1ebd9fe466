// The report's 3-D replay opened in headless Chromium with WebGL in software and no network: it
// draws, it shows a released store from the frame of its release on, and it stays small for an
// hour's flight.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/cli/cli_support.h"

namespace {

bool have_browser() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// The replay section's opening tag once the page's scripts have run, opened at time `t`.
std::string replay_tag(const std::string &html, double t) {
  char hash[64];
  std::snprintf(hash, sizeof hash, "#t=%.3f", t);
  // no network: every name resolves to nothing and every connection goes to a closed port
  const std::string cmd = "chromium" + clitest::headless_browser_flags() + " --use-angle=swiftshader --enable-unsafe-swiftshader"
                          " --no-first-run --host-resolver-rules='MAP * ~NOTFOUND' --proxy-server=127.0.0.1:9"
                          " --virtual-time-budget=10000 --dump-dom 'file://" + html + hash +
                          "' 2>/dev/null";
  const std::string out = clitest::run_command(cmd).output;
  const size_t at = out.find("<section class=\"replay\"");
  return at == std::string::npos ? "" : out.substr(at, out.find('>', at) - at);
}

long attribute(const std::string &tag, const std::string &name) {
  const size_t a = tag.find(" " + name + "=\"");
  return a == std::string::npos ? -1 : std::atol(tag.c_str() + a + name.size() + 3);
}

// The replay's data as the page carries it.
nlohmann::json replay_data(const std::string &html) {
  const size_t at = html.find("<script id=\"replay-data\" type=\"application/json\">");
  const size_t from = html.find('>', at) + 1;
  return nlohmann::json::parse(html.substr(from, html.find("</script>", from) - from));
}

#define REQUIRE_BROWSER()                                                                      \
  if (!have_browser()) {                                                                       \
    if (std::getenv("CI")) FAIL() << "no chromium: scripts/setup-report-test.sh installs it";  \
    GTEST_SKIP() << "no chromium: scripts/setup-report-test.sh installs it";                   \
  }

TEST(ReplayPage, DrawsTheSortieAndShowsEachMissileFromItsRelease) {
  REQUIRE_BROWSER();
  clitest::TempDir dir;
  const auto run = clitest::run_program("run armed_sortie --quiet --interval 1 --out '" + dir.path() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string page = dir.path() + "/report.html";
  const nlohmann::json replay = replay_data(clitest::read_text(page));
  ASSERT_EQ(replay["vessels"].size(), 9u) << "the helicopter and eight missiles";
  const auto &first_missile = replay["vessels"][1];
  EXPECT_EQ(first_missile["name"], "Stryvel-Hellfire1");
  const size_t k = first_missile["first"];
  ASSERT_GT(k, 0u);
  const double before = replay["times"][k - 1], at = replay["times"][k];

  // its release, as the event log has it, falls between the two frames
  double released = -1;
  for (const auto &e : clitest::read_json_lines(dir.path() + "/events.jsonl"))
    if (e.value("type", "") == "vessel_created" && e.value("vessel", "") == "Stryvel-Hellfire1") released = e["t_s"];
  EXPECT_GT(released, before - 1e-3);
  EXPECT_LE(released, at + 1e-3);

  const std::string tag_before = replay_tag(page, before), tag_at = replay_tag(page, at);
  ASSERT_EQ(attribute(tag_before, "data-ready"), 1) << tag_before;
  EXPECT_GT(attribute(tag_before, "data-drawn-pixels"), 10000) << tag_before;
  EXPECT_EQ(attribute(tag_before, "data-vessels-shown"), 1) << tag_before;
  EXPECT_EQ(attribute(tag_at, "data-vessels-shown"), 2) << tag_at;
}

TEST(ReplayPage, AnHourOfFlightStaysWithinTwoThousandFramesAndTwoAndAHalfMegabytes) {
  REQUIRE_BROWSER();
  clitest::TempDir dir;
  // a helicopter on the ground for an hour, with no flight plan to end the run sooner
  const std::string scenario = dir.write("hour.scn",
                                         "BEGIN_SHIPS\nTavrin:TavrinClean\n  STATUS Landed Earth\n  POS 12.5 41.9\n"
                                         "  HEADING 0\nEND\nEND_SHIPS\n");
  const auto run = clitest::run_program("run '" + scenario + "' --quiet --until 3600 --interval 10 --out '" +
                                        dir.path() + "/out'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string html = clitest::read_text(dir.path() + "/out/report.html");
  const size_t start = html.find("<section class=\"replay\"");
  ASSERT_NE(start, std::string::npos);
  EXPECT_LT(html.size() - start, 2500000u) << "the replay's part of the page, with its library [bytes]";
  const nlohmann::json replay = replay_data(html);
  EXPECT_LE(replay["times"].size(), 2000u);
  EXPECT_GT(replay["times"].size(), 1000u);
  EXPECT_GT(replay["times"].back().get<double>(), 3600.0 - replay["interval"].get<double>()) << "to the end";
  const std::string tag = replay_tag(dir.path() + "/out/report.html", 1800);
  EXPECT_EQ(attribute(tag, "data-ready"), 1) << tag;
  EXPECT_EQ(attribute(tag, "data-vessels-shown"), 1) << tag;
}

}  // namespace
