// The missile module's factory and exit. Nothing may throw out of them. The third export,
// GetModuleVersion, comes with the simulator's module library that every module links.
#include <new>

#include "missile/missile.h"

DLLCLBK VESSEL *ovcInit(OBJHANDLE hvessel, int flightmodel) {
  try {
    return new (std::nothrow) Missile(hvessel, flightmodel);
  } catch (...) {
    return nullptr;
  }
}

DLLCLBK void ovcExit(VESSEL *vessel) {
  if (vessel) delete static_cast<Missile *>(vessel);
}
