// What the simulator's module library offers the module entry beside the published interface:
// the registration of a loaded module and the date conversion behind GetModuleVersion. The
// host implements both; module source never names them.
#pragma once

#include "host/orbiter_types.h"

// Called by the module entry when a module is loaded, with the module's instance.
OAPIFUNC void InitLib(HINSTANCE hModule);
// Interface version from a build date such as "Apr 25 2006": yyyymmdd, 0 when unreadable.
OAPIFUNC int Date2Int(const char *date);
