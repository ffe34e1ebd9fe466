// Low-polygon solids written straight into mesh groups, flat-shaded: every face has vertices of
// its own with the face's normal. Faces are wound clockwise seen from outside (the simulator's
// left-handed frame), so the numeric cross product (b - a) x (c - a) points outwards.
#pragma once

#include <vector>

#include "sim/mesh/mesh_file.h"

namespace meshes {

using sim::mesh::Group;

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, double s);
V3 cross(V3 a, V3 b);
double dot(V3 a, V3 b);
V3 unit(V3 a);

// One triangle; turned round if needed so that its front faces along `outward`.
void triangle(Group &g, V3 a, V3 b, V3 c, V3 outward);
// A planar convex polygon as a fan, front along `outward`.
void polygon(Group &g, const std::vector<V3> &corners, V3 outward);

// A box with its edges along u, v and u x v (unit vectors), half sizes h.
void box(Group &g, V3 centre, V3 u, V3 v, V3 h);
inline void box(Group &g, V3 centre, V3 h) { box(g, centre, {1, 0, 0}, {0, 1, 0}, h); }
// A box from a to b, `width` across in the direction `across` and `thickness` in the third.
void bar(Group &g, V3 a, V3 b, V3 across, double width, double thickness);
// A closed prism with `sides` faces around the axis from a to b.
void cylinder(Group &g, V3 a, V3 b, double radius, int sides);

// A closed solid through elliptical rings across the z axis, in order of decreasing z:
// each ring has its centre (x, y) at z and half-width and half-height; a ring of zero size is
// a point (a nose or a tail end).
struct Ring {
  double z, x, y, half_width, half_height;
};
void loft(Group &g, const std::vector<Ring> &rings, int sides);

// A sphere of latitude bands; `lower_half` keeps only the part below the centre.
void sphere(Group &g, V3 centre, double radius, int bands, int sides, bool lower_half = false);

// Flat shapes in a plane z = const, front facing -z (towards a viewer at lower z).
void panel(Group &g, V3 centre, double width, double height);
void disc(Group &g, V3 centre, double radius, int sides);
void ring(Group &g, V3 centre, double inner, double outer, int sides);
// A thin pointer in the plane z = pivot.z: from the pivot along the angle (degrees from +y
// towards +x), `length` long and `width` wide at its broadest.
void needle(Group &g, V3 pivot, double length, double width, double angle_deg = 0.0);

}  // namespace meshes
