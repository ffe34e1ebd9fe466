/*
 * Sizes a mesh's groups once and hands them out for drawing. A caller makes the mesh, adds
 * materials, draws the groups with set numbers through group(), and only then builds a FreeGroups,
 * which lists the groups that have no triangles at that moment. part() and panels() take their
 * groups from that list.
 */
#include "tools/meshes/meshes.h"

#include <stdexcept>

namespace meshes {

sim::mesh::Mesh empty_mesh(size_t groups) {
  sim::mesh::Mesh m;
  m.groups.resize(groups);
  return m;
}

int add_material(sim::mesh::Mesh &m, const std::string &name, double r, double g, double b, double alpha,
                 double glow) {
  sim::mesh::Material mat;
  mat.name = name;
  const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
  const float fa = static_cast<float>(alpha);
  mat.diffuse = {fr, fg, fb, fa};
  mat.ambient = {fr, fg, fb, 1.0f};
  mat.specular = {0.1f, 0.1f, 0.1f, 1.0f};
  mat.power = 10.0f;
  const float e = static_cast<float>(glow);
  // Glow scales the diffuse colour: a green of 0.85 at glow 0.5 emits 0.425.
  mat.emissive = {fr * e, fg * e, fb * e, 1.0f};
  m.materials.push_back(mat);
  return static_cast<int>(m.materials.size());
}

Group &group(sim::mesh::Mesh &m, size_t k, int material, const std::string &label) {
  // An out-of-range number throws; the reference holds until m.groups is resized.
  Group &g = m.groups.at(k);
  g.material = material;
  if (!label.empty()) g.label = label;
  return g;
}

FreeGroups::FreeGroups(const sim::mesh::Mesh &m) {
  // The list is not refreshed, so a group drawn by number later would still be handed out.
  for (size_t k = 0; k < m.groups.size(); ++k)
    if (m.groups[k].triangles.empty()) free_.push_back(k);
}

size_t FreeGroups::next() {
  if (taken_ == free_.size()) throw std::logic_error("more parts than free mesh groups");
  return free_[taken_++];
}

Group &part(sim::mesh::Mesh &m, FreeGroups &free, int material, const std::string &label) {
  return group(m, free.next(), material, label);
}

void panels(sim::mesh::Mesh &m, FreeGroups &free, const Group &whole, size_t count, int material,
            const std::string &label) {
  const size_t n = whole.triangles.size();
  if (count == 0 || count > n) throw std::logic_error(label + ": cannot share the faces over the groups");
  for (size_t k = 0; k < count; ++k) {
    Group &g = part(m, free, material, label + " " + std::to_string(k + 1));
    // Integer bounds leave no gap or overlap: 10 triangles over 3 groups give 3, 3 and 4. With
    // count at most n, no group stays empty.
    for (size_t t = k * n / count; t < (k + 1) * n / count; ++t) {
      const auto base = static_cast<unsigned>(g.vertices.size());
      for (unsigned c : whole.triangles[t]) g.vertices.push_back(whole.vertices[c]);
      g.triangles.push_back({base, base + 1, base + 2});
    }
  }
}

}  // namespace meshes
