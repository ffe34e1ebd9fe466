#include "sim/report/utf8_text.h"

#include <nlohmann/json.hpp>

namespace sim {
namespace report {

std::string valid_utf8(const std::string &text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return text;
  // the JSON writer's own replacement, so that a name reads the same in every output
  const std::string quoted =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace report
}  // namespace sim
