// The simulator's text mesh format: reading and writing it. One implementation, shared by the
// build-time tool that makes the vessel's meshes and by the host that loads them.
//
// A file's first line is exactly "MSHX1"; an optional "STATICMESH" line may come before
// "GROUPS <n>". Each group has optional keyword lines (LABEL, MATERIAL and TEXTURE indices,
// 1-based with 0 for none, ZBIAS, TEXWRAP, NONORMAL, FLAG in hex, FLIP, STATIC, DYNAMIC), then
// "GEOM <nvtx> <ntri>", the vertices ("x y z [nx ny nz [u v]]", normals computed where a line has
// fewer than six numbers) and the triangles (three 0-based vertex indices). The frame is
// left-handed: a triangle's front face winds clockwise seen from outside. After the groups:
// "MATERIALS <k>", the k names, each material as "MATERIAL <name>" and four colour lines
// (diffuse, ambient, specular with the power as a fifth number, emissive); then "TEXTURES <j>"
// and the j file names.
//
// The reader refuses what the simulator's reader would misread: a group without vertices or
// triangles (the simulator drops it and every later group moves down one number, so animations
// address the wrong groups) and a line of kMaxLineLength characters or more (the simulator stops
// reading the mesh there). It is stricter than the simulator where a file is plainly damaged: a
// truncated file, an unknown keyword, a malformed number are errors, not read as far as they go.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {
namespace mesh {

// The simulator reads a line into a buffer of this size, its end included: a line of this many
// characters or more is cut and ends the reading.
const size_t kMaxLineLength = 256;   // [characters]

struct MeshFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Vertex {
  std::array<float, 3> pos{};      // [m]
  std::array<float, 3> normal{};
  bool has_normal = true;          // false: the file gives none, the normal is computed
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
  std::string zbias, texwrap;      // the keywords' values as written; empty: not given
  bool no_normal = false, flip = false, is_static = false, is_dynamic = false;
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;
};

struct Material {
  std::string name;
  Colour diffuse{}, ambient{}, specular{}, emissive{};
  float power = 0.0f;
};

struct Mesh {
  bool static_mesh = false;        // STATICMESH: every group static
  std::vector<Group> groups;
  std::vector<Material> materials;
  std::vector<std::string> textures;
};

// Writes `m` in the text format.
void write_mesh(std::ostream &out, const Mesh &m);

// Reads a mesh; `file` names the source in messages. Throws MeshFormatError "<file>:<line>: ..."
// for anything malformed or truncated, for indices outside their lists, for an empty group and
// for a line too long, saying what the simulator would do with it.
Mesh read_mesh(std::istream &in, const std::string &file);

// Reads the file at `path`; throws MeshFormatError as above, or when it cannot be opened.
Mesh read_mesh_file(const std::string &path);

}  // namespace mesh
}  // namespace sim
