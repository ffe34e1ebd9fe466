// Text forms of call arguments for the host's call journal.
#pragma once

#include <string>

#include "sim/world/vessel.h"
#include "sim/world/world.h"

namespace sim {

// Numbers go through jnum, so a lone double and the components of a vector read the same in an
// entry.
inline std::string jarg(double v) { return jnum(v); }
inline std::string jarg(int v) { return std::to_string(v); }
inline std::string jarg(unsigned v) { return std::to_string(v); }
inline std::string jarg(bool v) { return v ? "true" : "false"; }
// Without this overload a C string would convert to bool and be journaled as true. A null pointer
// gives the bare word null, without quotes.
inline std::string jarg(const char *s) { return s ? std::string("\"") + s + "\"" : "null"; }
inline std::string jarg(const VECTOR3 &v) { return "(" + jnum(v.x) + " " + jnum(v.y) + " " + jnum(v.z) + ")"; }
inline std::string jarg(const VECTOR3 *v) { return v ? jarg(*v) : "none"; }

inline std::string jargs() { return ""; }
template <typename T>
std::string jargs(const T &a) {
  return jarg(a);
}
// Takes one argument off the front and recurses; the one-argument form ends it, so no separator
// trails. jargs(1, true) gives "1, true".
template <typename T, typename... R>
std::string jargs(const T &a, const R &...rest) {
  return jarg(a) + ", " + jargs(rest...);
}

}  // namespace sim
