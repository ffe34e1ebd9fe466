/*
 * Makes untrusted text fit for a message: printable() escapes control bytes, clip_text() shortens
 * one piece, and clip_quotes() walks a message from quote to quote, using both, until it reaches
 * the message limit.
 */
#include "sim/modules/message_text.h"

#include <cstdio>

namespace sim {
namespace {

void append_escaped(std::string &out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  out += buf;
}

}  // namespace

std::string printable(const std::string &text, bool keep_newlines) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // UTF-8 writes U+0080 to U+009F as c2 80 to c2 9f, so c2 9b becomes \xc2\x9b while c2 a0
    // passes unchanged.
    const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (c1) {
      append_escaped(out, c);
      append_escaped(out, static_cast<unsigned char>(text[++i]));
    } else if ((c < 0x20 && !(keep_newlines && c == '\n')) || c == 0x7f) {
      append_escaped(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string clip_text(const std::string &text) {
  // Cut before escaping, so the result can exceed kMaxQuoted: 80 control bytes give 320
  // characters.
  if (text.size() <= kMaxQuoted) return printable(text);
  return printable(text.substr(0, kMaxQuoted)) + "...";
}

std::string clip_quotes(const std::string &message) {
  std::string out;
  size_t i = 0;
  while (i < message.size() && out.size() <= kMaxMessage) {
    const size_t open = message.find('\'', i);
    const size_t close = open == std::string::npos ? std::string::npos : message.find('\'', open + 1);
    // Without a closing quote the rest is no span and is only escaped.
    if (close == std::string::npos) {
      out += printable(message.substr(i));
      break;
    }
    out += printable(message.substr(i, open + 1 - i));
    out += clip_text(message.substr(open + 1, close - open - 1));
    out += '\'';
    i = close + 1;
  }
  if (out.size() > kMaxMessage) out = out.substr(0, kMaxMessage) + "...";
  return out;
}

}  // namespace sim
