// Writes the vessel's thirteen meshes in the simulator's text mesh format under
// <data dir>/Meshes: the two airframes, the weapons pod, the eight missiles, the cockpit and the
// drop tanks. Deterministic: the same program writes the same files. Each mesh is read back
// with the host's reader before it is written, so a mesh the simulator would misread (an empty
// group, a line too long) fails the build instead of reaching a flight.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "sim/mesh/mesh_file.h"
#include "tools/meshes/meshes.h"

namespace {

namespace fs = std::filesystem;

bool write(const fs::path &root, const std::string &name, const sim::mesh::Mesh &m) {
  const fs::path path = root / (name + ".msh");
  std::ostringstream text;
  sim::mesh::write_mesh(text, m);
  try {
    std::istringstream back(text.str());
    sim::mesh::read_mesh(back, path.string());
  } catch (const sim::mesh::MeshFormatError &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write the mesh\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) try {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data dir>\n", argv[0]);
    return 2;
  }
  const fs::path root = fs::path(argv[1]) / "Meshes";
  bool ok = write(root, "Ombrel/Stryvel", meshes::airframe(false));
  ok = write(root, "Ombrel/StryvelA", meshes::airframe(true)) && ok;
  ok = write(root, "Ombrel/Stryvel-Pod", meshes::weapons_pod()) && ok;
  const sim::mesh::Mesh missile = meshes::missile();
  for (int k = 1; k <= 8; ++k) ok = write(root, "Ombrel/Stryvel-Hellfire" + std::to_string(k), missile) && ok;
  ok = write(root, "Quarn/Plenmor-Cpit", meshes::cockpit()) && ok;
  ok = write(root, "Quarn/Plenmor-Droptanks", meshes::drop_tanks()) && ok;
  return ok ? 0 : 1;
} catch (const std::logic_error &e) {
  std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
  return 1;
}
