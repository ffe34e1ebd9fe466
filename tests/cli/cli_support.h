// Running tavrin-sim as a child process and reading what it wrote.
#pragma once

#include <map>
#include <string>

#include "tests/support/temp_dir.h"
#include <vector>

#include <nlohmann/json.hpp>

namespace clitest {

struct Result {
  int exit_code = -1;
  std::string output;   // standard output and standard error together
};

// Runs a shell command and collects what it printed on standard output.
Result run_command(const std::string &command);

// Runs the program with `args` (already quoted for the shell) in folder `cwd`.
Result run_program(const std::string &args, const std::string &cwd = ".");

using TempDir = test::TempDir;

std::string read_text(const std::string &path);

// A CSV file as columns of numbers; empty cells are NaN, text cells too.
struct Csv {
  std::vector<std::string> header;
  std::map<std::string, std::vector<double>> col;
  std::vector<std::vector<std::string>> cells;   // every row as text
  size_t rows() const { return cells.size(); }
};
Csv read_csv(const std::string &path);

std::vector<nlohmann::json> read_json_lines(const std::string &path);

// Headless Chromium's flags for the page tests. Its sandbox will not start as root, so it is
// turned off only there; a user's run keeps it.
std::string headless_browser_flags();

}  // namespace clitest
