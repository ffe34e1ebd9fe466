// The simulator's text mesh format: reading and writing it. One implementation, shared by the
// build-time tool that makes the vessel's meshes and by the host that loads them.
//
// A file starts with "MSHX1" and "GROUPS <n>"; each group has optional LABEL, MATERIAL and
// TEXTURE indices (1-based, 0 for none), an optional FLAG in hex, then "GEOM <nvtx> <ntri>",
// the vertices ("x y z nx ny nz [u v]") and the triangles (three 0-based vertex indices). The
// frame is left-handed: a triangle's front face winds clockwise seen from outside. After the
// groups: "MATERIALS <k>", the k names, each material as "MATERIAL <name>" and four colour lines
// (diffuse, ambient, specular with the power as a fifth number, emissive); then "TEXTURES <j>"
// and the j file names.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {
namespace mesh {

struct MeshFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Vertex {
  std::array<float, 3> pos{};      // [m]
  std::array<float, 3> normal{};
  bool has_uv = false;
  std::array<float, 2> uv{};
};

using Triangle = std::array<unsigned, 3>;
using Colour = std::array<float, 4>;   // r g b a

struct Group {
  std::string label;
  int material = 0;                // 1-based; 0: none
  int texture = 0;                 // 1-based; 0: none
  bool has_flags = false;
  unsigned flags = 0;
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;
};

struct Material {
  std::string name;
  Colour diffuse{}, ambient{}, specular{}, emissive{};
  float power = 0.0f;
};

struct Mesh {
  std::vector<Group> groups;
  std::vector<Material> materials;
  std::vector<std::string> textures;
};

// Writes `m` in the text format.
void write_mesh(std::ostream &out, const Mesh &m);

// Reads a mesh; `file` names the source in messages. Throws MeshFormatError "<file>:<line>: ..."
// for anything malformed or truncated, and for indices outside their lists.
Mesh read_mesh(std::istream &in, const std::string &file);

// Reads the file at `path`; throws MeshFormatError as above, or when it cannot be opened.
Mesh read_mesh_file(const std::string &path);

}  // namespace mesh
}  // namespace sim
