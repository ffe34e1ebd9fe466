/*
 * Opens a vessel module's shared object, resolves its three entry points and closes it again,
 * handing the state over in a LoadedModule.
 */
#include "sim/modules/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace sim {

LoadedModule open_module(const std::string &dir, const std::string &name) {
  LoadedModule m;
  m.name = name;
  m.path = dir + "/" + name + ".so";
  struct stat st;
  if (stat(m.path.c_str(), &st) != 0) throw ModuleError(m.path + ": vessel module not found");
  dlerror();
  m.handle = dlopen(m.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m.handle) {
    const char *why = dlerror();
    throw ModuleError(m.path + ": cannot load vessel module: " + (why ? why : "unknown error"));
  }
  m.ovcInit = reinterpret_cast<OvcInitFn>(dlsym(m.handle, "ovcInit"));
  m.ovcExit = reinterpret_cast<OvcExitFn>(dlsym(m.handle, "ovcExit"));
  m.GetModuleVersion = reinterpret_cast<ModuleVersionFn>(dlsym(m.handle, "GetModuleVersion"));
  const char *missing = !m.ovcInit ? "ovcInit" : !m.ovcExit ? "ovcExit" : !m.GetModuleVersion ? "GetModuleVersion" : nullptr;
  if (missing) {
    // LoadedModule has no destructor, so the handle must be released before the throw.
    dlclose(m.handle);
    throw ModuleError(m.path + ": vessel module does not export " + missing);
  }
  m.version = m.GetModuleVersion();
  return m;
}

// Vessels created through the module must be gone first; `users` is not consulted. Clearing the
// handle makes a second call on the same object do nothing.
void close_module(LoadedModule &m) {
  if (m.handle) dlclose(m.handle);
  m.handle = nullptr;
  m.ovcInit = nullptr;
  m.ovcExit = nullptr;
  m.GetModuleVersion = nullptr;
}

}  // namespace sim
