// Puts the 3-D replay into a written report page: its section, its data and the 3-D library,
// inline so that the page needs no network.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sim {
namespace report {

// The library the replay draws with (Debian's libjs-three), as found when the program was built.
std::string three_js_path();

// Inserts the replay before the page's closing body tag. Without the library the section says
// that the replay is not available. Returns false if the page cannot be read or written.
bool add_replay(const std::string &page_path, const nlohmann::json &replay, const std::string &library_path);

}  // namespace report
}  // namespace sim
