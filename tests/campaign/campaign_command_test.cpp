// `tavrin-sim campaign` as a user runs it: the runs recorded, failures kept apart, bad input,
// a stopped campaign resumed, the table, the CSV and the report.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/campaign/campaign_support.h"
#include "tests/cli/cli_support.h"

namespace {

namespace fs = std::filesystem;
using campaigntest::query;
using campaigntest::results;
using clitest::run_program;
using clitest::TempDir;

// The grid's two fuel values times count = 2 give four runs: ids 0 and 1 fly with 0.3, ids 2 and 3
// with 1.0. The heading is drawn per run from the seeded random section. The tests' expected
// counts and run numbers follow from this.
const char *const kSmall =
    "scenario = \"armed_sortie\"\nuntil = 20\ninterval = 1\nseed = 11\ncount = 2\n"
    "[[grid]]\nset = \"Tavrin.fuel\"\nvalues = [0.3, 1.0]\n"
    "[[random]]\nset = \"Tavrin.heading\"\nuniform = [0, 360]\n";

TEST(CampaignCommand, FliesEveryRunIntoTheDatabaseAndReport) {
  TempDir dir;
  const std::string file = dir.write("small.toml", kSmall), out = dir.path() + "/out";
  const auto r = run_program("campaign '" + file + "' --jobs 2 --out '" + out + "'");
  // Stops the test here on failure, since every later check reads the database and files this run
  // leaves.
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("4 of 4 runs recorded, 0 failed"), std::string::npos) << r.output;
  const std::string db = out + "/campaign.sqlite";
  EXPECT_EQ(query(db, "SELECT COUNT(*) FROM runs WHERE exit_code = 0 AND outcome = 'stopped'"), std::vector<std::string>{"4"});
  // Ordering by run id shows the layout of the runs: repeats of one grid point are neighbours, and
  // the grid value changes only after both.
  EXPECT_EQ(query(db, "SELECT value FROM parameters WHERE field = 'Tavrin.fuel' ORDER BY run_id"),
            (std::vector<std::string>{"0.3", "0.3", "1.0", "1.0"}));
  // the figures of summary.json per vessel, and none that differ from machine to machine
  EXPECT_EQ(query(db, "SELECT COUNT(*) FROM figures WHERE vessel = 'Tavrin' AND figure = 'max_altitude_m'"),
            std::vector<std::string>{"4"});
  // Timings and memory use would make two databases of the same campaign differ, so no row may
  // carry them.
  EXPECT_TRUE(query(db, "SELECT * FROM figures WHERE figure IN ('wall_seconds', 'run_wall_clock_s', 'simulated_per_wall_second', 'peak_memory_mb')").empty());
  // less fuel, less mass at the start
  const auto mass = query(db, "SELECT value FROM figures WHERE figure = 'mass_start_kg' ORDER BY run_id");
  // The size is checked first because entries 0 and 2 are indexed next: a 0.3 run against a 1.0
  // run.
  ASSERT_EQ(mass.size(), 4u);
  EXPECT_LT(std::stod(mass[0]), std::stod(mass[2]));
  // Run folders are numbered from zero and padded to six digits, so 000003 is the last of the
  // four.
  EXPECT_TRUE(fs::exists(out + "/runs/000003/summary.json"));
  EXPECT_TRUE(fs::exists(out + "/runs/000003/run.json"));
  EXPECT_FALSE(fs::exists(out + "/runs/000003/report.html"));   // a megabyte a run, kept for failed runs only

  const std::string page = clitest::read_text(out + "/campaign.html");
  EXPECT_NE(page.find("uPlot"), std::string::npos);
  EXPECT_NE(page.find("\"Tavrin.fuel\""), std::string::npos);
  // The page must not load a script or image from the network, so that it can be read offline.
  EXPECT_EQ(page.find("src=\"http"), std::string::npos);

  // The same file and folder again count as a resume; with all four runs recorded nothing is
  // flown, and that is still a success.
  const auto again = run_program("campaign '" + file + "' --out '" + out + "'");
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.output.find("resuming, 0 of 4 runs left"), std::string::npos) << again.output;

  const auto table = run_program("campaign '" + file + "' --out '" + out + "' --table");
  EXPECT_EQ(table.exit_code, 0);
  EXPECT_NE(table.output.find("Tavrin.heading"), std::string::npos) << table.output;
  EXPECT_NE(table.output.find("4 run(s), 0 failed"), std::string::npos) << table.output;

  const auto csv = run_program("campaign '" + file + "' --out '" + out + "' --csv '" + dir.path() + "/r.csv'");
  ASSERT_EQ(csv.exit_code, 0) << csv.output;
  const clitest::Csv rows = clitest::read_csv(dir.path() + "/r.csv");
  EXPECT_EQ(rows.rows(), 4u);
  ASSERT_TRUE(rows.col.count("Tavrin.max_altitude_m"));
  // Row 3 is the last run, so its fuel is the second grid value.
  EXPECT_EQ(rows.col.at("Tavrin.fuel")[3], 1.0);
}

TEST(CampaignCommand, AFailedOrHungRunIsRecordedAndTheOthersFly) {
  TempDir dir;
  // a fuel fill above 1 is refused by the run itself; a long run at a high frame rate overruns
  // the time limit
  const std::string file = dir.write("bad.toml",
                                     "scenario = \"armed_sortie\"\nuntil = 5\ntime_limit = 1.5\n"
                                     "[[grid]]\nset = \"Tavrin.fuel\"\nvalues = [0.5, 1.5, 1.0]\n");
  const std::string out = dir.path() + "/out";
  const auto r = run_program("campaign '" + file + "' --out '" + out + "'");
  // One failed run makes the whole campaign exit with 1, although all three runs are recorded and
  // the other two succeed.
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("3 of 3 runs recorded, 1 failed"), std::string::npos) << r.output;
  const auto failed = query(out + "/campaign.sqlite", "SELECT id, exit_code, message FROM runs WHERE exit_code != 0");
  ASSERT_EQ(failed.size(), 1u);
  // A row comes back as its columns joined by '|'. The refused fill 1.5 is the second grid value,
  // hence id 1, and its own exit code is 2.
  EXPECT_EQ(failed[0].substr(0, 4), "1|2|");
  EXPECT_NE(failed[0].find("fuel"), std::string::npos) << failed[0];
  EXPECT_NE(clitest::read_text(out + "/campaign.html").find("runs/000001"), std::string::npos);

  // 3000 simulated seconds at 10000 frames a second are 30 million frames, far more than fit into
  // a limit of 0.1 s.
  const std::string slow = dir.write("slow.toml",
                                     "scenario = \"armed_sortie\"\nuntil = 3000\nframe_rate = 10000\ntime_limit = 0.1\n"
                                     "[[grid]]\nset = \"Tavrin.fuel\"\nvalues = [1.0]\n");
  const auto t = run_program("campaign '" + slow + "' --out '" + dir.path() + "/slow'");
  EXPECT_EQ(t.exit_code, 1) << t.output;
  // The run that was cut off keeps its own outcome and code 124, while the campaign reports the
  // general failure code 1.
  EXPECT_EQ(query(dir.path() + "/slow/campaign.sqlite", "SELECT outcome, exit_code FROM runs"),
            std::vector<std::string>{"timeout|124"});
}

TEST(CampaignCommand, BadInputIsExitTwoWithFileAndLine) {
  TempDir dir;
  const struct {
    const char *text, *says;
  } cases[] = {
      {"scenario = \"armed_sortie\"\n[[grid]]\nset = \"Nobody.fuel\"\nvalues = [1]\n", "bad.toml:2:"},
      {"scenario = \"no_such_scenario\"\n", "bad.toml:1:"},
      {"scenario = \"armed_sortie\"\nuntil = \"soon\"\n", "bad.toml:2:"},
  };
  for (const auto &c : cases) {
    const std::string file = dir.write("bad.toml", c.text);
    const auto r = run_program("campaign '" + file + "' --out '" + dir.path() + "/out'");
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // a folder that holds another campaign's results is not mixed with this one
  const std::string a = dir.write("a.toml", "scenario = \"armed_sortie\"\nuntil = 1\n");
  // The first campaign has to succeed so that the folder holds results. The file is then rewritten
  // under the same name with another end time, so only its content can give the mismatch away.
  ASSERT_EQ(run_program("campaign '" + a + "' --out '" + dir.path() + "/mix'").exit_code, 0);
  dir.write("a.toml", "scenario = \"armed_sortie\"\nuntil = 2\n");
  const auto r = run_program("campaign '" + a + "' --out '" + dir.path() + "/mix'");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("another version"), std::string::npos) << r.output;
}

TEST(CampaignCommand, SlurmMissingIsSaidPlainly) {
  TempDir dir;
  const std::string file = dir.write("a.toml", "scenario = \"armed_sortie\"\nuntil = 1\ncount = 2\n");
  // The empty search path applies to the program alone, which is started by its full path, so
  // sbatch cannot be found even on a machine that has Slurm.
  const auto r = clitest::run_command("PATH=/nonexistent '" TAVRIN_SIM_PROGRAM "' campaign '" + file + "' --slurm --out '" +
                                      dir.path() + "/out' 2>&1");
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot run sbatch (is Slurm installed?)"), std::string::npos) << r.output;
}

TEST(CampaignCommand, AStoppedCampaignResumesWithWhatIsMissing) {
  TempDir dir;
  // Six runs of 100 s at 3000 frames a second, 300,000 frames each, are long enough for the stop
  // to arrive while some are still to fly.
  const std::string file = dir.write("long.toml",
                                     "scenario = \"armed_sortie\"\nuntil = 100\nframe_rate = 3000\n"
                                     "[[grid]]\nset = \"Tavrin.fuel\"\nvalues = \"0.5:1:6\"\n");
  const std::string out = dir.path() + "/out";
  // The campaign runs in the background, one run at a time, with its output in a log. The shell
  // polls for the first run.json, at most 600 times 0.05 s, about 30 s, then sends the stop
  // signal. Waiting on the process yields its exit code, which echo passes on to the test.
  const auto stopped = clitest::run_command("'" TAVRIN_SIM_PROGRAM "' campaign '" + file + "' --jobs 1 --out '" + out +
                                            "' >'" + dir.path() + "/log' 2>&1 & pid=$!; "
                                            "for i in $(seq 1 600); do ls '" + out + "'/runs/*/run.json >/dev/null 2>&1 && break; sleep 0.05; done; "
                                            "kill -TERM $pid; wait $pid; echo rc=$?");
  // A process killed outright by this signal would show 143 (128 + 15); 130 shows that the program
  // caught it and ended in its own way.
  EXPECT_NE(stopped.output.find("rc=130"), std::string::npos) << stopped.output << clitest::read_text(dir.path() + "/log");
  const auto first = query(out + "/campaign.sqlite", "SELECT COUNT(*) FROM runs");
  ASSERT_EQ(first.size(), 1u);
  const int done = std::stoi(first[0]);
  // At least one run was finished before the signal, and fewer than six, or there would be nothing
  // to resume.
  EXPECT_GE(done, 1);
  EXPECT_LT(done, 6);
  const auto resumed = run_program("campaign '" + file + "' --out '" + out + "'");
  ASSERT_EQ(resumed.exit_code, 0) << resumed.output;
  // The number left depends on when the signal came: with 2 runs recorded, the message must say 4
  // of 6.
  EXPECT_NE(resumed.output.find("resuming, " + std::to_string(6 - done) + " of 6 runs left"), std::string::npos)
      << resumed.output;
  // Six successful rows in all: the earlier runs are kept, and the interrupted one does not stay
  // behind as a failure.
  EXPECT_EQ(query(out + "/campaign.sqlite", "SELECT COUNT(*) FROM runs WHERE exit_code = 0"), std::vector<std::string>{"6"});
}

}  // namespace
