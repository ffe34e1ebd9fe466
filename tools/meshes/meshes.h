// The vessel's meshes, in metres and in their own frames (x right, y up, z forward). Group
// numbers that the module's animations and virtual cockpit name are fixed; the others are ours.
// Every group has triangles: the simulator drops an empty group and renumbers the later ones,
// which would move every animation onto the wrong part.
#pragma once

#include <string>
#include <vector>

#include "sim/mesh/mesh_file.h"
#include "tools/meshes/shapes.h"

namespace meshes {

// A mesh of `groups` empty groups (placeholders until something is drawn into them).
sim::mesh::Mesh empty_mesh(size_t groups);
// Adds a material and returns its 1-based index.
int add_material(sim::mesh::Mesh &m, const std::string &name, double r, double g, double b, double alpha = 1.0,
                 double glow = 0.0);
// Draws into group `k` with material `material` (set on the group).
Group &group(sim::mesh::Mesh &m, size_t k, int material, const std::string &label = "");

// The groups of a mesh still empty when it is made, handed out lowest first: the places of the
// parts no animation names, taken once the animated parts are drawn.
class FreeGroups {
 public:
  explicit FreeGroups(const sim::mesh::Mesh &m);
  // The next empty group's number; throws std::logic_error when every group is taken.
  size_t next();
  size_t left() const { return free_.size() - taken_; }

 private:
  std::vector<size_t> free_;
  size_t taken_ = 0;
};

// Draws into the next free group.
Group &part(sim::mesh::Mesh &m, FreeGroups &free, int material, const std::string &label);

// Shares the faces of `whole` (each triangle with vertices of its own) out over the next `count`
// free groups, in order and as evenly as whole triangles allow: the panels of one skin.
void panels(sim::mesh::Mesh &m, FreeGroups &free, const Group &whole, size_t count, int material,
            const std::string &label);

// The airframe; `armed` adds the hard points the weapons pod hangs from.
sim::mesh::Mesh airframe(bool armed);
// The weapons pod (stub wings and launchers), drawn 1.01 m below and 1.5 m ahead of the origin.
sim::mesh::Mesh weapons_pod();
// One missile, centred on its station.
sim::mesh::Mesh missile();
// Both drop tanks with their pylons, in the helicopter's frame.
sim::mesh::Mesh drop_tanks();
// The cockpit: instrument panel, needles, displays, head-up display; 0.19 m below and 3.77 m
// ahead of the origin.
sim::mesh::Mesh cockpit();

}  // namespace meshes
