#include "tools/meshes/meshes.h"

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
  mat.emissive = {fr * e, fg * e, fb * e, 1.0f};
  m.materials.push_back(mat);
  return static_cast<int>(m.materials.size());
}

Group &group(sim::mesh::Mesh &m, size_t k, int material, const std::string &label) {
  Group &g = m.groups.at(k);
  g.material = material;
  if (!label.empty()) g.label = label;
  return g;
}

}  // namespace meshes
