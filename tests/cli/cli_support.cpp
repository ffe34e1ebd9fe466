/*
 * Runs shell commands through a pipe and turns the files a run leaves behind into text, number
 * columns or JSON for the tests to check. The program under test goes through the same command
 * runner, with its error stream joined to its output and its input empty. The readers report a
 * file that cannot be opened as an empty result, not as an error.
 */
#include "tests/cli/cli_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace clitest {

namespace fs = std::filesystem;

Result run_command(const std::string &command) {
  Result r;
  FILE *p = popen(command.c_str(), "r");
  // No pipe, no run: the exit code stays at -1, which no ended process gives.
  if (!p) return r;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  // A death by signal becomes 128 plus its number, as shells write it.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

Result run_program(const std::string &args, const std::string &cwd) {
  return run_command("cd '" + cwd + "' && '" TAVRIN_SIM_PROGRAM "' " + args + " 2>&1 </dev/null");
}

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

std::vector<std::string> split(const std::string &line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(cell);
  // getline yields nothing after a last comma: "a,b," would give two cells, not three.
  if (!line.empty() && line.back() == ',') out.push_back("");
  return out;
}

}  // namespace

Csv read_csv(const std::string &path) {
  Csv c;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return c;
  c.header = split(line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells = split(line);
    // Short rows are padded and long ones cut, so each row fits the header.
    cells.resize(c.header.size());
    for (size_t i = 0; i < c.header.size(); ++i) {
      char *end = nullptr;
      double v = std::strtod(cells[i].c_str(), &end);
      // strtod stops at the first character it cannot use, so "12x" counts as text.
      if (cells[i].empty() || *end != '\0') v = std::numeric_limits<double>::quiet_NaN();
      c.col[c.header[i]].push_back(v);
    }
    c.cells.push_back(std::move(cells));
  }
  return c;
}

std::vector<nlohmann::json> read_json_lines(const std::string &path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::string headless_browser_flags() {
  std::string flags = " --headless --disable-gpu --no-first-run --disable-background-networking"
                      " --disable-component-update --disable-sync --disable-quic";
  if (geteuid() == 0) flags += " --no-sandbox";
  return flags;
}

}  // namespace clitest
