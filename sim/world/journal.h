// An ordered record of the host calls modules make, for tests to read. Off unless enabled, so
// flying costs nothing for it.
#pragma once

#include <string>
#include <vector>

namespace sim {

struct JournalEntry {
  std::string vessel;  // name of the vessel whose interface made the call, empty for globals
  std::string call;    // e.g. "SetThrusterMax0"
  std::string args;    // arguments as text, comma separated; thrusters and propellant resources
                       // as th<n>, ph<n> by creation order on their vessel, meshes by name
};

class Journal {
 public:
  bool enabled = false;
  std::vector<JournalEntry> entries;

  void add(const std::string &vessel, const char *call, std::string args) {
    entries.push_back({vessel, call, std::move(args)});
  }
  void clear() { entries.clear(); }
  // Calls named `call`, in order, as "args" strings.
  std::vector<std::string> args_of(const std::string &call) const;
  // Call names only, in order.
  std::vector<std::string> calls() const;
};

// Formatting of journal arguments.
std::string jnum(double v);

}  // namespace sim
