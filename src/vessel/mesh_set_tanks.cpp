// TavrinTanks' meshes: airframe, cockpit and, while carried, the drop tanks at index 2.
#include "vessel/tavrin.h"

namespace {
const char kCockpitMesh[] = "Quarn\\Plenmor-Cpit";
const char kDropTankMesh[] = "Quarn\\Plenmor-Droptanks";
}  // namespace

void Tavrin::load_meshes() {
  mesh_body = oapiLoadMeshGlobal(build::kBodyMesh);
  mesh_cockpit = oapiLoadMeshGlobal(kCockpitMesh);
  mesh_droptanks = oapiLoadMeshGlobal(kDropTankMesh);
}

void Tavrin::add_mesh_set() {
  add_body_and_cockpit();
  if (tanks_dropped == 0.0) {
    const UINT tanks = AddMesh(mesh_droptanks);
    SetMeshVisibilityMode(tanks, MESHVIS_EXTERNAL);
  }
}
