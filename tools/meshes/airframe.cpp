// The airframe: fuselage and tail boom, canopy, engines, main and tail rotor, tail surfaces,
// wheels, and the small parts of a real airframe (lights, antennas, sensors, the gun, steps,
// access panels). The animated parts sit where the module's animations turn them; every other
// group holds one fixed part, and the skin of the fuselage and canopy, in panels, fills the
// groups left over.
#include <algorithm>
#include <cmath>

#include "tools/meshes/meshes.h"

namespace meshes {
namespace {

const size_t kGroups = 218;               // the highest group an animation names is 217

// fixed by the animations
const size_t kTailWheel = 66;
const size_t kWheelLeft = 141, kWheelRight = 142;
const size_t kRotorHub = 175;             // 175 .. 199: hub, four blade roots, 20 blade segments
const size_t kBladeRoot = 176;
const size_t kBladeSegment = 180;
const size_t kElevatorLeft = 200, kElevatorRight = 201;
const size_t kElevatorTab = 209;
const size_t kTailRotorHub = 213;         // 213 .. 217: hub and four blades

const V3 kRotorCentre = {0, 0.76, 1.299};          // [m]
const V3 kTailRotorCentre = {-0.34, 1.13, -5.99};  // [m]
const V3 kWheelAxle[2] = {{-0.8, -1.85, 2.11}, {0.8, -1.85, 2.11}};
const V3 kTailWheelAxle = {0, -1.2, -6.35};
const double kElevatorPivotZ = -5.71, kElevatorY = -0.42;
const double kTabPivotZ = -5.5, kTabY = -0.4;

const double kRotorRadius = 5.8;          // [m]
const double kBladeChord = 0.5;           // [m]
const int kBlades = 4;
const int kSegments = 5;                  // per blade
const double kTailRotorRadius = 1.2;      // [m]
const double kMainWheelRadius = 0.27, kTailWheelRadius = 0.13;   // [m]
const double kPi = 3.14159265358979323846;

struct Paint {
  int body, glass, rotor, tip, tyre, metal, tab, red, green, white;
};

// nose to tail boom end, rings of decreasing z: {z, x, y, half width, half height}
const std::vector<Ring> kFuselageRings = {
    {7.7, 0, -0.72, 0, 0},       {7.1, 0, -0.7, 0.3, 0.3},     {5.8, 0, -0.65, 0.55, 0.5},
    {4.5, 0, -0.62, 0.72, 0.62}, {3.0, 0, -0.58, 0.8, 0.7},    {1.0, 0, -0.55, 0.85, 0.8},
    {-1.2, 0, -0.5, 0.8, 0.72},  {-2.6, 0, -0.33, 0.45, 0.42}, {-4.5, 0, -0.22, 0.26, 0.26},
    {-6.75, 0, -0.2, 0.14, 0.18}};
const std::vector<Ring> kCanopyRings = {
    {4.95, 0, -0.02, 0, 0}, {4.4, 0, 0.08, 0.45, 0.3}, {2.6, 0, 0.2, 0.52, 0.38}, {1.7, 0, 0.2, 0.4, 0.3},
    {1.45, 0, 0.2, 0, 0}};
const int kSkinSides = 10;

// The skin, fuselage and canopy, shared out as panels over every group still free.
void skin(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  Group body, glass;
  loft(body, kFuselageRings, kSkinSides);
  loft(glass, kCanopyRings, kSkinSides);
  const size_t faces = body.triangles.size() + glass.triangles.size(), groups = free.left();
  const size_t glass_groups = std::max<size_t>(1, groups * glass.triangles.size() / faces);
  panels(m, free, glass, glass_groups, p.glass, "canopy panel");
  panels(m, free, body, groups - glass_groups, p.body, "fuselage panel");
}

void engines(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  box(part(m, free, p.body, "engine deck"), {0, 0.38, 0.1}, {0.5, 0.2, 1.5});
  for (double side : {-1.0, 1.0}) {
    const std::string which = side < 0 ? " left" : " right";
    const double x = 0.9 * side;
    cylinder(part(m, free, p.body, "engine nacelle" + which), {x, 0.15, 1.0}, {x, 0.2, -1.4}, 0.28, 8);
    cylinder(part(m, free, p.metal, "engine intake" + which), {x, 0.15, 1.1}, {x, 0.15, 0.98}, 0.3, 8);
    cylinder(part(m, free, p.tyre, "engine exhaust" + which), {x, 0.2, -1.38}, {x, 0.21, -1.65}, 0.2, 8);
    box(part(m, free, p.body, "engine access panel" + which), {side * 1.185, 0.17, -0.2}, {0.01, 0.12, 0.5});
  }
  cylinder(part(m, free, p.metal, "mast"), {0, 0.55, kRotorCentre.z}, {0, 0.74, kRotorCentre.z}, 0.12, 8);
  cylinder(part(m, free, p.metal, "swashplate"), {0, 0.6, kRotorCentre.z}, {0, 0.65, kRotorCentre.z}, 0.2, 8);
  cylinder(part(m, free, p.tyre, "infrared jammer"), {0, 0.58, -1.1}, {0, 0.78, -1.1}, 0.1, 8);
}

// Sensors, gun, lights, antennas and the small fittings of the fuselage.
void fittings(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  box(part(m, free, p.metal, "nose sensor"), {0, -1.05, 7.1}, {0.22, 0.2, 0.25});
  sphere(part(m, free, p.metal, "gun turret"), {0, -1.2, 5.6}, 0.22, 6, 8, true);
  cylinder(part(m, free, p.tyre, "gun barrel"), {0, -1.3, 5.7}, {0, -1.3, 6.8}, 0.03, 6);
  for (double side : {-1.0, 1.0})
    cylinder(part(m, free, p.metal, side < 0 ? "pitot tube left" : "pitot tube right"), {side * 0.2, -0.5, 6.2},
             {side * 0.2, -0.5, 7.3}, 0.015, 6);
  bar(part(m, free, p.metal, "upper wire cutter"), {0, 0.4, 4.4}, {0, 0.72, 3.7}, {1, 0, 0}, 0.05, 0.02);
  bar(part(m, free, p.metal, "lower wire cutter"), {0, -1.22, 4.6}, {0, -1.52, 3.9}, {1, 0, 0}, 0.05, 0.02);
  box(part(m, free, p.red, "navigation light left"), {-0.86, -0.55, 1.2}, {0.03, 0.03, 0.03});
  box(part(m, free, p.green, "navigation light right"), {0.86, -0.55, 1.2}, {0.03, 0.03, 0.03});
  box(part(m, free, p.white, "tail light"), {0, -0.2, -6.8}, {0.03, 0.03, 0.03});
  box(part(m, free, p.red, "upper beacon"), {0, 0.61, -0.5}, {0.04, 0.03, 0.04});
  box(part(m, free, p.red, "lower beacon"), {0, -1.37, 0.0}, {0.04, 0.03, 0.04});
  cylinder(part(m, free, p.white, "landing light"), {0, -1.22, 3.5}, {0, -1.3, 3.5}, 0.08, 8);
  for (double side : {-1.0, 1.0})
    box(part(m, free, p.metal, side < 0 ? "step left" : "step right"), {side * 0.87, -1.0, 3.0},
        {0.06, 0.015, 0.12});
  bar(part(m, free, p.tyre, "radio antenna"), {0, 0.05, -3.0}, {0, 0.45, -3.4}, {0, 0, 1}, 0.06, 0.01);
  bar(part(m, free, p.tyre, "lower antenna"), {0, -0.7, -2.6}, {0, -0.95, -2.8}, {0, 0, 1}, 0.06, 0.01);
  box(part(m, free, p.tyre, "satellite navigation antenna"), {0, 0.59, -0.2}, {0.06, 0.01, 0.06});
  box(part(m, free, p.body, "drive shaft cover"), {0, 0.09, -4.0}, {0.08, 0.04, 1.3});
  box(part(m, free, p.body, "tail rotor gearbox"), {-0.15, 1.13, -5.99}, {0.1, 0.1, 0.12});
  cylinder(part(m, free, p.metal, "fuel filler cap"), {0.78, -0.6, -0.5}, {0.83, -0.6, -0.5}, 0.05, 8);
  for (double side : {-1.0, 1.0})
    box(part(m, free, p.body, side < 0 ? "ammunition bay door left" : "ammunition bay door right"),
        {side * 0.28, -1.36, 0.5}, {0.24, 0.01, 0.6});
  bar(part(m, free, p.body, "tail boom strake"), {-0.3, -0.55, -2.2}, {-0.2, -0.4, -5.0}, {1, 0, 0}, 0.06, 0.01);
}

// A blade piece from radius r0 to r1 along the blade's direction, flat in the rotor plane.
void blade_piece(Group &g, V3 centre, V3 dir, double r0, double r1, double chord, double thickness) {
  bar(g, centre + dir * r0, centre + dir * r1, cross({0, 1, 0}, dir), chord, thickness);
}

void main_rotor(sim::mesh::Mesh &m, const Paint &p) {
  cylinder(group(m, kRotorHub, p.metal, "rotor hub"), kRotorCentre - V3{0, 0.04, 0}, kRotorCentre + V3{0, 0.08, 0},
           0.35, 8);
  const double seg = (kRotorRadius - 0.9) / kSegments;
  for (int b = 0; b < kBlades; ++b) {
    const double a = kPi / 4 + b * kPi / 2;
    const V3 dir = {std::sin(a), 0, std::cos(a)};
    blade_piece(group(m, kBladeRoot + b, p.metal, "blade root"), kRotorCentre, dir, 0.3, 0.9, 0.3, 0.08);
    for (int s = 0; s < kSegments; ++s) {
      // the outermost piece carries the coloured tip that shows the rotor turning
      const int paint = s + 1 == kSegments ? p.tip : p.rotor;
      blade_piece(group(m, kBladeSegment + b * kSegments + s, paint, "blade"), kRotorCentre, dir, 0.9 + s * seg,
                  0.9 + (s + 1) * seg, kBladeChord, 0.05);
    }
  }
}

void fin(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  // on the boom's end, tall enough to carry the tail rotor on its left
  Group &fin = part(m, free, p.body, "fin");
  const double half = 0.05;
  const std::vector<V3> outline = {{0, -0.1, -5.5}, {0, 2.05, -6.25}, {0, 2.05, -6.85}, {0, -0.1, -6.75}};
  for (double side : {-half, half}) {
    std::vector<V3> face;
    for (V3 q : outline) face.push_back(q + V3{side, 0, 0});
    polygon(fin, face, {side, 0, 0});
  }
  for (size_t i = 0; i < outline.size(); ++i) {
    const V3 a = outline[i], b = outline[(i + 1) % outline.size()];
    const V3 mid = (a + b) * 0.5, centre = {0, 1.0, -6.3};
    polygon(fin, {a - V3{half, 0, 0}, b - V3{half, 0, 0}, b + V3{half, 0, 0}, a + V3{half, 0, 0}}, mid - centre);
  }
}

void tail(sim::mesh::Mesh &m, const Paint &p) {
  // stabilator halves about their pivot, and the small vane ahead of them
  for (int s = 0; s < 2; ++s) {
    const double side = s == 0 ? -1.0 : 1.0;
    box(group(m, s == 0 ? kElevatorLeft : kElevatorRight, p.body, "elevator"),
        {side * 0.95, kElevatorY, kElevatorPivotZ - 0.2}, {0.75, 0.025, 0.35});
  }
  box(group(m, kElevatorTab, p.tab, "elevator tab"), {0, kTabY, kTabPivotZ + 0.06}, {0.55, 0.015, 0.08});
  // tail rotor: hub on the fin's left and four blades in the y-z plane
  const V3 c = kTailRotorCentre;
  cylinder(group(m, kTailRotorHub, p.metal, "tail rotor hub"), c + V3{0.06, 0, 0}, c - V3{0.1, 0, 0}, 0.12, 8);
  for (int b = 0; b < 4; ++b) {
    const double a = b * kPi / 2;
    const V3 dir = {0, std::cos(a), std::sin(a)};
    Group &g = group(m, kTailRotorHub + 1 + b, b == 0 ? p.tip : p.rotor, "tail rotor blade");
    bar(g, c - V3{0.03, 0, 0} + dir * 0.1, c - V3{0.03, 0, 0} + dir * kTailRotorRadius, cross({1, 0, 0}, dir), 0.22,
        0.03);
  }
}

// A wheel about its axle along x, with a bar across its outer face that shows it rolling.
void wheel(Group &g, V3 axle, double radius, double width, double outward) {
  cylinder(g, axle - V3{width / 2, 0, 0}, axle + V3{width / 2, 0, 0}, radius, 10);
  box(g, axle + V3{outward * (width / 2 + 0.01), 0, 0}, {0.01, radius * 0.8, radius * 0.18});
}

void wheels(sim::mesh::Mesh &m, const Paint &p) {
  wheel(group(m, kWheelLeft, p.tyre, "left wheel"), kWheelAxle[0], kMainWheelRadius, 0.16, -1.0);
  wheel(group(m, kWheelRight, p.tyre, "right wheel"), kWheelAxle[1], kMainWheelRadius, 0.16, 1.0);
  wheel(group(m, kTailWheel, p.tyre, "tail wheel"), kTailWheelAxle, kTailWheelRadius, 0.08, 1.0);
}

void struts(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  for (const V3 &axle : kWheelAxle) {
    const double side = axle.x < 0 ? -1.0 : 1.0;
    Group &g = part(m, free, p.metal, side < 0 ? "gear strut left" : "gear strut right");
    bar(g, {side * 0.45, -1.2, 2.3}, axle - V3{side * 0.1, 0, 0}, {0, 0, 1}, 0.1, 0.08);
    bar(g, {side * 0.45, -1.2, 1.6}, axle - V3{side * 0.1, 0, 0}, {0, 0, 1}, 0.06, 0.06);
  }
  bar(part(m, free, p.metal, "tail wheel strut"), {0, -0.3, kTailWheelAxle.z}, kTailWheelAxle + V3{0.05, 0, 0},
      {0, 0, 1}, 0.06, 0.04);
}

// The armed airframe carries the pod on two hard points; the clean one has their flush fairings.
void hard_points(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p, bool armed) {
  Group &h = part(m, free, p.metal, armed ? "pod hard points" : "hard point fairings");
  for (double side : {-1.0, 1.0}) {
    if (armed)
      box(h, {side * 0.8, -0.8, 1.5}, {0.08, 0.1, 0.45});
    else
      box(h, {side * 0.8, -0.76, 1.5}, {0.06, 0.03, 0.3});
  }
}

}  // namespace

sim::mesh::Mesh airframe(bool armed) {
  sim::mesh::Mesh m = empty_mesh(kGroups);
  Paint p;
  p.body = add_material(m, "olive", 0.33, 0.37, 0.24);
  p.glass = add_material(m, "canopy", 0.12, 0.18, 0.24, 0.45);
  p.rotor = add_material(m, "rotor", 0.14, 0.14, 0.14);
  p.tip = add_material(m, "tip", 0.9, 0.75, 0.1);
  p.tyre = add_material(m, "tyre", 0.06, 0.06, 0.06);
  p.metal = add_material(m, "metal", 0.45, 0.46, 0.47);
  p.tab = add_material(m, "tab", 0.55, 0.3, 0.2);
  p.red = add_material(m, "red light", 0.9, 0.1, 0.1, 1.0, 0.6);
  p.green = add_material(m, "green light", 0.1, 0.9, 0.2, 1.0, 0.6);
  p.white = add_material(m, "white light", 0.95, 0.95, 0.9, 1.0, 0.6);
  // the animated parts first, in the groups the animations name
  main_rotor(m, p);
  tail(m, p);
  wheels(m, p);
  // then the fixed parts, and the skin over what is left
  FreeGroups free(m);
  engines(m, free, p);
  fittings(m, free, p);
  fin(m, free, p);
  struts(m, free, p);
  hard_points(m, free, p, armed);
  skin(m, free, p);
  return m;
}

}  // namespace meshes
