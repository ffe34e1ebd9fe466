// clbkSetClassCaps: the vessel's whole physical model in one sequence of host calls.
#include "vessel/tavrin.h"

void Tavrin::clbkSetClassCaps(FILEHANDLE) {
  // TODO(flight model): physical parameters, airfoils, propellant, thrusters, beacons.
  add_mesh_set();
}
