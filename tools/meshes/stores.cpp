// The stores: the weapons pod with its eight launch positions, a missile, the drop tanks.
#include <cmath>

#include "tools/meshes/meshes.h"

namespace meshes {
namespace {

const double kPi = 3.14159265358979323846;

// The pod is drawn 1.01 m below and 1.5 m ahead of the helicopter's origin; the missile
// stations (x +-1.12 and +-1.41, y -1.02 and -1.25, z 1.55) are in the helicopter's frame.
const V3 kPodOffset = {0, -1.01, 1.5};
const double kStationX[2] = {1.12, 1.41};
const double kStationY[2] = {-1.02, -1.25};
const double kStationZ = 1.55;
const double kMissileRadius = 0.09;       // [m]
const double kMissileLength = 1.6;        // [m]

// The tanks hang at x +-1.55, 1.15 m below the origin, their mesh drawn at the origin.
const double kTankX = 1.55, kTankY = -1.15, kTankZ = 0.9;
const double kTankRadius = 0.4;           // [m]

V3 in_pod(V3 p) { return p - kPodOffset; }

}  // namespace

sim::mesh::Mesh weapons_pod() {
  sim::mesh::Mesh m = empty_mesh(3);
  const int grey = add_material(m, "olive", 0.3, 0.34, 0.22);
  const int metal = add_material(m, "launcher", 0.4, 0.41, 0.42);
  Group &wings = group(m, 0, grey, "stub wings");
  Group &rails = group(m, 1, metal, "launchers");
  Group &pylons = group(m, 2, metal, "launcher pylons");
  const double mid_x = (kStationX[0] + kStationX[1]) / 2;
  for (double side : {-1.0, 1.0}) {
    box(wings, in_pod({side * 1.25, -0.82, 1.5}), {0.52, 0.05, 0.5});
    const double top = kStationY[0] + kMissileRadius + 0.025, gap = (kStationY[0] + kStationY[1]) / 2;
    const double bottom = kStationY[1] - kMissileRadius;
    box(rails, in_pod({side * mid_x, top, kStationZ}), {0.24, 0.015, 0.7});
    box(rails, in_pod({side * mid_x, gap, kStationZ}), {0.24, 0.012, 0.6});
    box(rails, in_pod({side * mid_x, (top + bottom) / 2, kStationZ}), {0.01, (top - bottom) / 2, 0.6});
    // between the wing's underside and the launcher's top, inside the pod's outline
    const double wing_bottom = -0.82 - 0.05;
    box(pylons, in_pod({side * mid_x, (wing_bottom + top) / 2, kStationZ}), {0.05, (wing_bottom - top) / 2, 0.3});
  }
  return m;
}

sim::mesh::Mesh missile() {
  sim::mesh::Mesh m = empty_mesh(3);
  const int body = add_material(m, "missile", 0.78, 0.78, 0.72);
  const int nose = add_material(m, "seeker", 0.15, 0.15, 0.15);
  const int fins = add_material(m, "fins", 0.3, 0.34, 0.22);
  const double half = kMissileLength / 2, r = kMissileRadius;
  loft(group(m, 0, body, "missile body"), {{half - 0.2, 0, 0, r, r}, {-half, 0, 0, r, r}}, 8);
  loft(group(m, 1, nose, "seeker"), {{half, 0, 0, 0, 0}, {half - 0.08, 0, 0, r * 0.7, r * 0.7},
                                       {half - 0.2, 0, 0, r, r}}, 8);
  Group &f = group(m, 2, fins, "fins");
  for (int k = 0; k < 4; ++k) {
    const double a = kPi / 4 + k * kPi / 2;
    const V3 dir = {std::sin(a), std::cos(a), 0};
    bar(f, dir * r + V3{0, 0, -half + 0.05}, dir * (r + 0.07) + V3{0, 0, -half + 0.05}, {0, 0, 1}, 0.18, 0.01);
  }
  return m;
}

sim::mesh::Mesh drop_tanks() {
  sim::mesh::Mesh m = empty_mesh(2);
  const int tank = add_material(m, "tank", 0.36, 0.4, 0.28);
  const int metal = add_material(m, "pylon", 0.4, 0.41, 0.42);
  Group &t = group(m, 0, tank, "tanks");
  Group &p = group(m, 1, metal, "pylons");
  const double r = kTankRadius;
  for (double side : {-1.0, 1.0}) {
    const double x = side * kTankX;
    loft(t, {{kTankZ + 2.0, x, kTankY, 0, 0},
             {kTankZ + 1.4, x, kTankY, r * 0.75, r * 0.75},
             {kTankZ + 0.6, x, kTankY, r, r},
             {kTankZ - 1.0, x, kTankY, r, r},
             {kTankZ - 1.7, x, kTankY, r * 0.5, r * 0.5},
             {kTankZ - 1.9, x, kTankY, 0, 0}},
         10);
    box(p, {side * 1.25, -0.7, kTankZ}, {0.5, 0.05, 0.5});
    box(p, {x, kTankY + r + 0.04, kTankZ}, {0.06, 0.06, 0.4});
  }
  return m;
}

}  // namespace meshes
