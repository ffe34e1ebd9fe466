// SpawnStore: a released store becomes a vessel of its own.
#include "vessel/tavrin.h"

void Tavrin::SpawnStore(const char *, const char *, const VECTOR3 &) {}
