// The airframe and cockpit that TavrinClean and TavrinTanks add once, in clbkSetClassCaps.
#include "vessel/tavrin.h"

namespace {
const VECTOR3 kCockpitOffset = {{0.0, -0.19, 3.77}};   // [m]
}

void Tavrin::add_body_and_cockpit() {
  const UINT body = AddMesh(mesh_body);
  SetMeshVisibilityMode(body, MESHVIS_EXTERNAL);
  const UINT cockpit = AddMesh(mesh_cockpit, &kCockpitOffset);
  SetMeshVisibilityMode(cockpit, MESHVIS_VC);
}
