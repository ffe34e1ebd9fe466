// Puts the 3-D replay into the report page: its section, its data and the 3-D library, inline so
// that the page needs no network.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace sim {
namespace report {

// The library the replay draws with (Debian's libjs-three), as found when the program was built.
std::string three_js_path();

// Writes the replay's block, to stand before the page's closing body tag. The library is copied
// from its file as it is read, so the page is never held whole. Without the library the section
// says that the replay is not available.
// `data` writes the replay's data, JSON that can stand inside a script element.
void write_replay(std::ostream &out, const std::function<void(std::ostream &)> &data, const std::string &library_path);

}  // namespace report
}  // namespace sim
