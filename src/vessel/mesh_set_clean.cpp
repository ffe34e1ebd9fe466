// TavrinClean's meshes: airframe and cockpit.
#include "vessel/tavrin.h"

namespace {
const char kCockpitMesh[] = "Quarn\\Plenmor-Cpit";
}

// The constructor calls this, so both handles are set before add_mesh_set hands them to the host.
void Tavrin::load_meshes() {
  mesh_body = oapiLoadMeshGlobal(build::kBodyMesh);
  mesh_cockpit = oapiLoadMeshGlobal(kCockpitMesh);
}

void Tavrin::add_mesh_set() { add_body_and_cockpit(); }
