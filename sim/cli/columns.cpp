/*
 * Reads the user's choice of telemetry columns, given directly or as @FILE. parse_columns()
 * fetches the text, split() breaks it into names, and each name is checked against the known
 * columns before the list is returned. The first unknown name stops it with an error that carries
 * a suggestion. Order and repeated names are kept.
 */
#include "sim/cli/columns.h"

#include "sim/modules/input_file.h"
#include "sim/report/telemetry.h"
#include "sim/scenario/suggest.h"

namespace sim {
namespace cli {
namespace {

// A columns file is a short list of names.
const std::uintmax_t kMaxColumnsFile = 1 << 20;   // [bytes]

std::vector<std::string> split(const std::string &text) {
  std::vector<std::string> out;
  std::string word;
  bool comment = false;
  for (char c : text) {
    // The line end clears the comment before the separator test, so "alt_m # height" followed by a
    // line "t_s" gives alt_m and t_s.
    if (c == '\n') comment = false;
    if (c == '#') comment = true;
    const bool separator = comment || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!separator) word += c;
    else if (!word.empty()) out.push_back(std::move(word)), word.clear();
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// " (did you mean 'X'?)": the column the name is short for (airspeed: airspeed_mps), else the
// nearest by spelling.
std::string suggestion(const std::string &name) {
  // Spelling distance would rank a short name far from its full form, so a column that continues
  // it after an underscore is tried first.
  const std::vector<std::string> known = report::standard_columns();
  for (const std::string &k : known)
    if (k.size() > name.size() + 1 && k.compare(0, name.size() + 1, name + "_") == 0) return " (did you mean '" + k + "'?)";
  return scenario::did_you_mean(name, known);
}

}  // namespace

std::vector<std::string> parse_columns(const std::string &spec) {
  std::string text = spec;
  std::string where = "--columns";
  if (!spec.empty() && spec[0] == '@') {
    where += " " + spec;
    try {
      // A file that cannot be read is reported as a ColumnsError, so callers handle one type.
      text = read_input_file(spec.substr(1), kMaxColumnsFile);
    } catch (const InputFileError &e) {
      throw ColumnsError(where + ": cannot read the columns file: " + e.what());
    }
  }
  const std::vector<std::string> names = split(text);
  // This also catches a file holding nothing but comments and blanks.
  if (names.empty()) throw ColumnsError(where + ": names no column (e.g. --columns t_s,alt_m,airspeed_mps)");
  for (const std::string &n : names)
    if (!report::known_column(n))
      throw ColumnsError(where + ": no telemetry column '" + n + "'" + suggestion(n) +
                         " (the columns are listed in any run's telemetry.schema.json)");
  return names;
}

}  // namespace cli
}  // namespace sim
