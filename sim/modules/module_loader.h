// Loading vessel modules the way the simulator does: by name from its module folder, through
// the module's three exported entry points.
#pragma once

#include <stdexcept>
#include <string>

#include "host/orbiter_api.h"

namespace sim {

struct ModuleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

typedef VESSEL *(*OvcInitFn)(OBJHANDLE, int);
typedef void (*OvcExitFn)(VESSEL *);
typedef int (*ModuleVersionFn)();

struct LoadedModule {
  std::string name;   // e.g. "TavrinArmed"
  std::string path;   // the file that was opened
  void *handle = nullptr;
  OvcInitFn ovcInit = nullptr;
  OvcExitFn ovcExit = nullptr;
  ModuleVersionFn GetModuleVersion = nullptr;
  int version = 0;
  int users = 0;      // vessels alive that were created through it
};

// Opens `dir/name.so` and resolves the entry points. Opening runs the module entry, which
// registers the module with the host. Throws ModuleError naming the file on any failure.
LoadedModule open_module(const std::string &dir, const std::string &name);

// Unloads a module opened by open_module. The module entry's exit routine runs here.
void close_module(LoadedModule &m);

}  // namespace sim
