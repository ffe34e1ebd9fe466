// The module entry every vessel module links in, as the simulator's module library provides it.
// When the module is loaded it registers itself with the host (InitLib) and looks its own exports
// up for an exit routine, "ExitModule" first, then "opcDLLExit"; when it is unloaded it calls the
// routine it found, if any. It also gives the module its GetModuleVersion export.
#include <dlfcn.h>

#include "sim/modules/module_library.h"

namespace {

typedef void (*ExitRoutine)(HINSTANCE);

HINSTANCE module_instance = nullptr;
ExitRoutine exit_routine = nullptr;

// The module's own dlopen handle, to look up its exports; released again at once.
void find_exit_routine(const char *file) {
  void *self = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
  if (!self) return;
  exit_routine = reinterpret_cast<ExitRoutine>(dlsym(self, "ExitModule"));
  if (!exit_routine) exit_routine = reinterpret_cast<ExitRoutine>(dlsym(self, "opcDLLExit"));
  dlclose(self);
}

__attribute__((constructor)) void module_load() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void *>(&module_load), &info)) return;
  module_instance = info.dli_fbase;
  InitLib(module_instance);
  find_exit_routine(info.dli_fname);
}

__attribute__((destructor)) void module_unload() {
  if (exit_routine) exit_routine(module_instance);
}

}  // namespace

// The interface version the module was built for, computed on the first call and kept.
DLLCLBK int GetModuleVersion() {
  static const int version = Date2Int("Apr 25 2006");
  return version;
}
