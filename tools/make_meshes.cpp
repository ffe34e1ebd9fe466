// Writes the vessel's thirteen meshes in the simulator's text mesh format under
// <data dir>/Meshes: the two airframes, the weapons pod, the eight missiles, the cockpit and the
// drop tanks. Deterministic: the same program writes the same files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/mesh/mesh_file.h"
#include "tools/meshes/meshes.h"

namespace {

namespace fs = std::filesystem;

bool write(const fs::path &root, const std::string &name, const sim::mesh::Mesh &m) {
  const fs::path path = root / (name + ".msh");
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) sim::mesh::write_mesh(out, m);
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write the mesh\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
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
}
