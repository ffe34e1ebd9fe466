#include "sim/modules/message_text.h"

namespace sim {

std::string clip_quotes(const std::string &message) {
  std::string out;
  size_t i = 0;
  while (i < message.size() && out.size() <= kMaxMessage) {
    const size_t open = message.find('\'', i);
    const size_t close = open == std::string::npos ? std::string::npos : message.find('\'', open + 1);
    if (close == std::string::npos) {
      out.append(message, i, std::string::npos);
      break;
    }
    out.append(message, i, open + 1 - i);
    const size_t length = close - open - 1;
    out.append(message, open + 1, std::min(length, kMaxQuoted));
    if (length > kMaxQuoted) out += "...";
    out += '\'';
    i = close + 1;
  }
  if (out.size() > kMaxMessage) out = out.substr(0, kMaxMessage) + "...";
  return out;
}

}  // namespace sim
