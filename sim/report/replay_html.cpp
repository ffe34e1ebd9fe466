#include "sim/report/replay_html.h"

#include <cstring>
#include <fstream>

#include "sim/report/replay_page.h"

namespace sim {
namespace report {
namespace {

// Inside a script element "</" would end it early.
void escape_end_tags(std::string &s) {
  for (size_t p = s.find("</"); p != std::string::npos; p = s.find("</", p + 3)) s.replace(p, 2, "<\\/");
}

// The library line by line: "</" never spans a line break, so each line is escaped alone.
void copy_library(std::ostream &out, const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    escape_end_tags(line);
    out << line << '\n';
  }
}

}  // namespace

std::string three_js_path() { return TAVRIN_THREE_JS; }

void write_replay(std::ostream &out, const std::function<void(std::ostream &)> &data, const std::string &library_path) {
  const std::string block = kReplayBlock;
  const char *const kData = "@REPLAY@", *const kLibrary = "@THREE@";
  const size_t at_data = block.find(kData);
  // the library's mark is searched after the data's script, never inside the data
  const size_t at_library = block.find(kLibrary, block.find("</script>", at_data));
  out.write(block.data(), static_cast<std::streamsize>(at_data));
  data(out);
  const size_t after_data = at_data + std::strlen(kData);
  out.write(block.data() + after_data, static_cast<std::streamsize>(at_library - after_data));
  if (!library_path.empty()) copy_library(out, library_path);
  out << block.substr(at_library + std::strlen(kLibrary));
}

}  // namespace report
}  // namespace sim
