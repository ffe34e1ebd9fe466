// Building against the simulator's own headers: they declare the interface.
#pragma once
#include "orbiter_types.h"
