// The eight missile stations of the weapons pod, in firing order. A missile's mesh is drawn at
// its station, and the released missile starts there; its class name is its mesh name.
#pragma once

#include "host/orbiter_types.h"

struct MissileStation {
  double x, y, z;             // vessel frame [m]
  const char *vessel_name;
  const char *class_name;     // also the mesh name
};

const MissileStation missile_station[8] = {
    {-1.12, -1.02, 1.55, "Stryvel-Hellfire1", "Ombrel\\Stryvel-Hellfire1"},
    {-1.41, -1.02, 1.55, "Stryvel-Hellfire2", "Ombrel\\Stryvel-Hellfire2"},
    {-1.12, -1.25, 1.55, "Stryvel-Hellfire3", "Ombrel\\Stryvel-Hellfire3"},
    {-1.41, -1.25, 1.55, "Stryvel-Hellfire4", "Ombrel\\Stryvel-Hellfire4"},
    {1.12, -1.02, 1.55, "Stryvel-Hellfire5", "Ombrel\\Stryvel-Hellfire5"},
    {1.41, -1.02, 1.55, "Stryvel-Hellfire6", "Ombrel\\Stryvel-Hellfire6"},
    {1.12, -1.25, 1.55, "Stryvel-Hellfire7", "Ombrel\\Stryvel-Hellfire7"},
    {1.41, -1.25, 1.55, "Stryvel-Hellfire8", "Ombrel\\Stryvel-Hellfire8"},
};
