/*
 * Builds solids and flat shapes from separate triangles. Each shape works out its corners and a
 * rough outward direction, then passes them to triangle(), directly or through polygon(); that one
 * function settles winding and normal and drops faces without area. Shapes only append to the
 * group, so several can be drawn into the same one.
 */
#include "tools/meshes/shapes.h"

#include <cmath>

namespace meshes {
namespace {

const double kPi = 3.14159265358979323846;
const V3 kFacingViewer = {0, 0, -1};

V3 any_perpendicular(V3 a) {
  // Expects a unit vector. Crossing with x would give almost nothing for an axis near x, so y
  // takes over from 0.9.
  const V3 t = std::fabs(a.x) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
  return unit(cross(a, t));
}

void put(Group &g, V3 p, V3 n) {
  sim::mesh::Vertex v;
  v.pos = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
  v.normal = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  g.vertices.push_back(v);
}

}  // namespace

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 unit(V3 a) {
  const double n = std::sqrt(dot(a, a));
  // A zero vector comes back unchanged instead of dividing by zero; bar() relies on this.
  return n > 0 ? a * (1.0 / n) : a;
}

void triangle(Group &g, V3 a, V3 b, V3 c, V3 outward) {
  V3 n = cross(b - a, c - a);
  // The length of n is twice the area, so this drops triangles under 5e-10 square metres, such as
  // those collapsed at a sphere's pole.
  if (dot(n, n) < 1e-18) return;   // degenerate: nothing to draw
  // Only the sign of the dot product counts, so outward may be rough and of any length. Swapping b
  // and c reverses the winding, and n is negated to match.
  if (dot(n, outward) < 0) {
    std::swap(b, c);
    n = n * -1.0;
  }
  n = unit(n);
  const unsigned k = static_cast<unsigned>(g.vertices.size());
  put(g, a, n);
  put(g, b, n);
  put(g, c, n);
  g.triangles.push_back({k, k + 1, k + 2});
}

void polygon(Group &g, const std::vector<V3> &corners, V3 outward) {
  // Fewer than three corners draw nothing; n corners give up to n - 2 triangles.
  for (size_t i = 1; i + 1 < corners.size(); ++i) triangle(g, corners[0], corners[i], corners[i + 1], outward);
}

void box(Group &g, V3 c, V3 u, V3 v, V3 h) {
  const V3 w = cross(u, v);
  const V3 axes[3] = {u * h.x, v * h.y, w * h.z};
  for (int a = 0; a < 3; ++a)
    for (int s = -1; s <= 1; s += 2) {
      // n reaches from the centre to the face, and p and q are half its edges, taken from the
      // other two axes in turn.
      const V3 n = axes[a] * s, p = axes[(a + 1) % 3], q = axes[(a + 2) % 3];
      const V3 f = c + n;
      polygon(g, {f - p - q, f + p - q, f + p + q, f - p + q}, n);
    }
}

void bar(Group &g, V3 a, V3 b, V3 across, double width, double thickness) {
  const V3 axis = b - a;
  const double len = std::sqrt(dot(axis, axis));
  const V3 u = unit(axis);
  // Keeps the part of across at right angles to the bar. If across runs along the bar and nothing
  // remains, the length test below picks another perpendicular.
  V3 v = unit(across - u * dot(across, u));
  if (dot(v, v) < 0.5) v = any_perpendicular(u);
  box(g, (a + b) * 0.5, u, v, {len / 2, width / 2, thickness / 2});
}

void cylinder(Group &g, V3 a, V3 b, double r, int sides) {
  const V3 axis = unit(b - a), p = any_perpendicular(axis), q = cross(axis, p);
  std::vector<V3> ca, cb;
  for (int i = 0; i < sides; ++i) {
    const double t = 2 * kPi * i / sides;
    const V3 off = (p * std::cos(t) + q * std::sin(t)) * r;
    ca.push_back(a + off);
    cb.push_back(b + off);
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    // Points from the axis to the middle of the side's edge, so it is square to the axis.
    const V3 out = ((ca[i] + ca[j]) * 0.5) - a;
    polygon(g, {ca[i], ca[j], cb[j], cb[i]}, out);
  }
  polygon(g, ca, axis * -1.0);
  polygon(g, cb, axis);
}

void loft(Group &g, const std::vector<Ring> &rings, int sides) {
  auto point = [&](const Ring &r, int i) {
    const double t = 2 * kPi * i / sides;
    return V3{r.x + r.half_width * std::sin(t), r.y + r.half_height * std::cos(t), r.z};
  };
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const Ring &f = rings[k], &b = rings[k + 1];
    const V3 mid = {(f.x + b.x) / 2, (f.y + b.y) / 2, (f.z + b.z) / 2};
    for (int i = 0; i < sides; ++i) {
      const V3 a0 = point(f, i), a1 = point(f, i + 1), b0 = point(b, i), b1 = point(b, i + 1);
      // Mean of the four corners less the middle of the axis between the two rings, which points
      // away from that axis.
      const V3 out = (a0 + a1 + b0 + b1) * 0.25 - mid;
      // Two triangles, because corners on unequal rings need not share a plane. Where one ring is
      // a point, one of the two has no area and is dropped.
      triangle(g, a0, a1, b1, out);
      triangle(g, a0, b1, b0, out);
    }
  }
  // open ends of non-zero size get a flat cap
  for (int end = 0; end < 2; ++end) {
    // Needs at least one ring. The caps face +z at the first ring and -z at the last, which is why
    // the rings must run in decreasing z.
    const Ring &r = end == 0 ? rings.front() : rings.back();
    if (r.half_width <= 0 || r.half_height <= 0) continue;
    std::vector<V3> cap;
    for (int i = 0; i < sides; ++i) cap.push_back(point(r, i));
    polygon(g, cap, V3{0, 0, end == 0 ? 1.0 : -1.0});
  }
}

void sphere(Group &g, V3 c, double r, int bands, int sides, bool lower_half) {
  auto point = [&](int band, int i) {
    // Latitude falls from the top pole at band 0 to the bottom pole at the last band; 8 bands are
    // 22.5 degrees each.
    const double lat = kPi / 2 - kPi * band / bands, lng = 2 * kPi * i / sides;
    return c + V3{std::cos(lat) * std::sin(lng), std::sin(lat), std::cos(lat) * std::cos(lng)} * r;
  };
  // The lower half needs an even band count for its flat top to pass through the centre: 8 starts
  // at band 4, latitude 0, but 7 would start at band 3, about 13 degrees above.
  for (int b = lower_half ? bands / 2 : 0; b < bands; ++b)
    for (int i = 0; i < sides; ++i) {
      const V3 a0 = point(b, i), a1 = point(b, i + 1), b0 = point(b + 1, i), b1 = point(b + 1, i + 1);
      const V3 out = (a0 + a1 + b0 + b1) * 0.25 - c;
      triangle(g, a0, a1, b1, out);
      triangle(g, a0, b1, b0, out);
    }
  if (lower_half) {
    std::vector<V3> cap;
    for (int i = 0; i < sides; ++i) cap.push_back(point(bands / 2, i));
    polygon(g, cap, V3{0, 1, 0});
  }
}

void panel(Group &g, V3 c, double w, double h) {
  const V3 dx = {w / 2, 0, 0}, dy = {0, h / 2, 0};
  polygon(g, {c - dx - dy, c - dx + dy, c + dx + dy, c + dx - dy}, kFacingViewer);
}

void disc(Group &g, V3 c, double r, int sides) {
  for (int i = 0; i < sides; ++i) {
    const double t0 = 2 * kPi * i / sides, t1 = 2 * kPi * (i + 1) / sides;
    // The corners lie on the circle, so the straight edges between them fall slightly inside r.
    triangle(g, c, c + V3{std::sin(t0), std::cos(t0), 0} * r, c + V3{std::sin(t1), std::cos(t1), 0} * r,
             kFacingViewer);
  }
}

void ring(Group &g, V3 c, double inner, double outer, int sides) {
  for (int i = 0; i < sides; ++i) {
    const double t0 = 2 * kPi * i / sides, t1 = 2 * kPi * (i + 1) / sides;
    const V3 d0 = {std::sin(t0), std::cos(t0), 0}, d1 = {std::sin(t1), std::cos(t1), 0};
    polygon(g, {c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner}, kFacingViewer);
  }
}

void needle(Group &g, V3 pivot, double length, double width, double angle_deg) {
  const double t = angle_deg * kPi / 180.0;
  const V3 along = {std::sin(t), std::cos(t), 0}, side = {std::cos(t), -std::sin(t), 0};
  // The widest point sits a fifth of the way along, making a kite: a needle 0.03 long is broadest
  // 0.006 from its pivot and tapers to points at both ends.
  const V3 shoulder = pivot + along * (0.2 * length);
  polygon(g, {pivot, shoulder - side * (width / 2), pivot + along * length, shoulder + side * (width / 2)},
          kFacingViewer);
}

}  // namespace meshes
