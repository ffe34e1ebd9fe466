#include "sim/report/replay_html.h"

#include <fstream>
#include <sstream>

#include "sim/report/output_file.h"
#include "sim/report/replay_page.h"

namespace sim {
namespace report {
namespace {

std::string read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Inside a script element "</" would end it early.
void escape_end_tags(std::string &s) {
  for (size_t p = s.find("</"); p != std::string::npos; p = s.find("</", p + 3)) s.replace(p, 2, "<\\/");
}

void put(std::string &block, const std::string &mark, const std::string &text) {
  const size_t at = block.find(mark);
  if (at != std::string::npos) block.replace(at, mark.size(), text);
}

}  // namespace

std::string three_js_path() { return TAVRIN_THREE_JS; }

bool add_replay(const std::string &page_path, const nlohmann::json &replay, const std::string &library_path) {
  std::string page = read_all(page_path);
  const size_t end = page.rfind("</body>");
  if (end == std::string::npos) return false;
  std::string data = replay.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  escape_end_tags(data);
  std::string library = library_path.empty() ? "" : read_all(library_path);
  escape_end_tags(library);
  std::string block = kReplayBlock;
  // the data first: the library's text must not be searched for the data's mark
  put(block, "@REPLAY@", data);
  const size_t lib = block.find("@THREE@", block.find("</script>", block.find("id=\"replay-data\"")));
  if (lib != std::string::npos) block.replace(lib, 7, library);
  page.insert(end, block);
  OutputFile out(page_path);
  out << page;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace report
}  // namespace sim
