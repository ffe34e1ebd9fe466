// The module's three exports. Nothing may throw out of them.
#include <new>

#include "vessel/tavrin.h"

namespace {
const char kInterfaceDate[] = "Apr 25 2006";   // host interface the module was built against
}

DLLCLBK VESSEL *ovcInit(OBJHANDLE hvessel, int flightmodel) {
  try {
    return new (std::nothrow) Tavrin(hvessel, flightmodel);
  } catch (...) {
    return nullptr;
  }
}

DLLCLBK void ovcExit(VESSEL *vessel) {
  if (vessel) delete static_cast<Tavrin *>(vessel);
}

DLLCLBK int GetModuleVersion() {
  static bool known = false;
  static int version = 0;
  if (!known) {
    char date[sizeof kInterfaceDate];
    for (size_t i = 0; i < sizeof kInterfaceDate; ++i) date[i] = kInterfaceDate[i];
    version = Date2Int(date);
    known = true;
  }
  return version;
}
