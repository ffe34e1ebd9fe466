// A vessel class as its class file describes it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "sim/world/math.h"

namespace sim {

// Its message names the file and line; the input text it quotes is clipped.
struct BadClassFile : std::runtime_error {
  explicit BadClassFile(const std::string &what);
};

// A class file is a list of "Key = value" lines; ';' starts a comment. "Module" names the vessel
// module that gives the class its behaviour; a class without one is passive and flies with the
// physical values given here.
struct VesselClass {
  std::string name;     // class name as scenarios and modules give it
  std::string file;     // the class file it came from
  std::string module;   // empty for a passive class
  std::string mesh;     // MeshName: the mesh a passive vessel is drawn with (empty: none)

  // passive vessels
  double size = 1.0;                       // [m]
  double mass = 100.0;                     // empty mass [kg]
  double cw[4] = {0.3, 0.3, 1.0, 1.0};     // drag coefficients: +z, -z, x, y
  Vec3 cross_sections = Vec3(1, 1, 1);     // [m^2]
  Vec3 pmi = Vec3(1, 1, 1);                // [m^2]
  Vec3 rot_drag = Vec3(0.1, 0.1, 0.1);
  double motor_thrust = 0.0;               // optional motor along +z [N]
  double motor_isp = 0.0;                  // [m/s]
  double motor_fuel = 0.0;                 // [kg]

  std::map<std::string, std::string> values;  // every key as read
};

// Reads a class file. Throws BadClassFile with the file name, line and what was expected.
VesselClass read_class_file(const std::string &path, const std::string &class_name);
// The same on a class file's text; `path` names it in messages.
VesselClass parse_class_file(const std::string &text, const std::string &path, const std::string &class_name);

}  // namespace sim
