// Messages about bad input quote the offending text; a 10 MB line must not come back whole, and
// text from a file must not reach a terminal as control codes (a scenario that clears the screen).
#pragma once

#include <string>

namespace sim {

const size_t kMaxQuoted = 80;          // characters of input text quoted between '...'
const size_t kMaxMessage = 480;        // characters of a whole message

// Each '...' span cut to kMaxQuoted characters (marked "..."), the whole to kMaxMessage; control
// characters escaped as printable() does.
std::string clip_quotes(const std::string &message);

// Input text as a message quotes it: cut to kMaxQuoted characters (marked "..."), printable.
std::string clip_text(const std::string &text);

// Control characters (C0, DEL and the C1 range in UTF-8) written as \xHH, so that text from a
// file shows as text; `keep_newlines` leaves the line breaks of a multi-line text.
std::string printable(const std::string &text, bool keep_newlines = false);

}  // namespace sim
