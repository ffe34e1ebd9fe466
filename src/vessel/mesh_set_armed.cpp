// TavrinArmed's meshes: airframe, weapons pod, cockpit and the missiles still carried.
#include "stores/missile_stations.h"
#include "vessel/tavrin.h"

namespace {
const char kPodMesh[] = "Ombrel\\Stryvel-Pod";
const char kCockpitMesh[] = "Quarn\\Plenmor-Cpit";
const VECTOR3 kPodOffset = {{0.0, -1.01, 1.5}};        // [m]
const VECTOR3 kCockpitOffset = {{0.0, -0.19, 3.77}};   // [m]
}  // namespace

void Tavrin::load_meshes() {
  mesh_body = oapiLoadMeshGlobal(build::kBodyMesh);
  mesh_pod = oapiLoadMeshGlobal(kPodMesh);
  for (int k = 0; k < 8; ++k) mesh_missile[k] = oapiLoadMeshGlobal(missile_station[k].class_name);
  mesh_cockpit = oapiLoadMeshGlobal(kCockpitMesh);
}

void Tavrin::add_mesh_set() { rebuild_mesh_set(); }

// Body, pod and cockpit keep indices 0, 1 and 2; the missiles still carried follow in station
// order, so each launch moves the remaining ones down by one.
void Tavrin::rebuild_mesh_set() {
  ClearMeshes();
  AddMesh(mesh_body);
  AddMesh(mesh_pod, &kPodOffset);
  const UINT cockpit = AddMesh(mesh_cockpit, &kCockpitOffset);
  cockpit_mesh_index = static_cast<double>(cockpit);
  SetMeshVisibilityMode(cockpit, MESHVIS_VC);
  for (int k = 1; k <= 8; ++k) {
    if (k > missiles_fired) {
      const MissileStation &s = missile_station[k - 1];
      const VECTOR3 station = _V(s.x, s.y, s.z);
      AddMesh(mesh_missile[k - 1], &station);
    }
  }
}
