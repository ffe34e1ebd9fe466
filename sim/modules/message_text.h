// Messages about bad input quote the offending text; a 10 MB line must not come back whole.
#pragma once

#include <string>

namespace sim {

const size_t kMaxQuoted = 80;          // characters of input text quoted between '...'
const size_t kMaxMessage = 480;        // characters of a whole message

// Each '...' span cut to kMaxQuoted characters (marked "..."), the whole to kMaxMessage.
std::string clip_quotes(const std::string &message);

}  // namespace sim
