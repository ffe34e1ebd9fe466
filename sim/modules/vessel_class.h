// A vessel class as its class file describes it, read with the keys, defaults and meanings the
// simulator gives a class file; a key the simulator does not read is a warning.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/world/math.h"

namespace sim {

// Its message names the file and line; the input text it quotes is clipped.
struct BadClassFile : std::runtime_error {
  explicit BadClassFile(const std::string &what);
};

// The simulator's values for a class file that leaves a key out.
const double kClassSize = 10.0;                  // [m]
const double kClassEmptyMass = 1000.0;           // [kg]
const double kClassCw[4] = {0.1, 0.3, 0.3, 0.3}; // +z, -z, x, y
const double kClassCrossSection = 20.0;          // each axis [m^2]
const double kClassRotResistance = 0.01;         // each axis
const double kClassWingAspect = 1.0;
const double kClassWingEffectiveness = 2.8;
const double kClassIsp = 5e4;                    // [m/s]
const double kClassFrictionAcross = 0.5;         // friction coefficient across the wheels
const double kClassFrictionAlong = 0.1;          // along them
// Every point a class file gives touches with these springs, whatever the vessel's mass.
const double kClassPointStiffness = 1e6;         // [N/m]
const double kClassPointDamping = 1e5;           // [N s/m]
const int kMaxBaseClassDepth = 16;               // BaseClass chains deeper than this are refused

// A point that meets the ground, vessel frame, with its own spring, damper and friction.
struct ContactPointSpec {
  Vec3 pos = Vec3::Zero();                       // [m]
  double stiffness = kClassPointStiffness;       // [N/m]
  double damping = kClassPointDamping;           // [N s/m]
  double mu = kClassFrictionAcross;              // across the wheels (a hull point: every way)
  double mu_lng = kClassFrictionAlong;           // along the wheels
};

// The distance of the farthest point from the vessel's reference point [m].
inline double farthest_reach(const std::vector<ContactPointSpec> &points) {
  double reach = 0.0;
  for (const ContactPointSpec &p : points) reach = std::max(reach, p.pos.norm());
  return reach;
}

struct PropellantSpec {
  double maxmass = 0.0;                          // [kg]
  double efficiency = 1.0;
};

// A class file is a list of "Key = value" lines; ';' starts a comment; BEGIN_DOCKLIST and
// BEGIN_ATTACHMENT open blocks that end at END_DOCKLIST and END_ATTACHMENT. "Module" names the
// vessel module that gives the class its behaviour; without one the vessel flies with the values
// here. For a class with a module the keys the file gives (`given`) apply after the module's
// clbkSetClassCaps, overriding what it set.
struct VesselClass {
  std::string name;     // class name as scenarios and modules give it
  std::string file;     // the class file it came from
  std::string module;   // empty for a class without a module
  std::string mesh;     // MeshName (empty: none)

  double size = kClassSize;                                   // [m]
  double mass = kClassEmptyMass;                              // empty mass [kg]
  double cw[4] = {kClassCw[0], kClassCw[1], kClassCw[2], kClassCw[3]};
  Vec3 cross_sections = Vec3::Constant(kClassCrossSection);   // [m^2]
  Vec3 pmi = Vec3(1, 1, 1);                                   // Inertia: per unit mass [m^2]
  Vec3 rot_resistance = Vec3::Constant(kClassRotResistance);
  double wing_aspect = kClassWingAspect;
  double wing_effectiveness = kClassWingEffectiveness;
  std::vector<PropellantSpec> propellants;                    // PropellantResource1..n or MaxFuel
  double isp = kClassIsp;                                     // [m/s]
  double max_main_thrust = 0.0, max_retro_thrust = 0.0;       // [N]
  double max_hover_thrust = 0.0, max_attitude_thrust = 0.0;   // [N]
  // touchdown points first (three), then hull points
  std::vector<ContactPointSpec> contact = default_contact_points();

  std::set<std::string> given;                 // keys the file (or its base classes) set
  std::map<std::string, std::string> values;   // every key as read
  // keys the simulator does not read, each naming the file, line and key
  std::vector<std::string> warnings;

  static std::vector<ContactPointSpec> default_contact_points();
};

// Where class files and the files they name live: `vessels_dir` stands for the simulator's
// Config/Vessels folder, its parent for Config. Without a folder (empty), BaseClass and
// CollisionHull cannot be followed and are errors.
struct ClassFolders {
  std::string vessels_dir;
  std::string config_dir() const;   // the parent of vessels_dir
};

// The class file of a class as the simulator looks for it: Config/Vessels/<class>.cfg, then
// Config/<class>.cfg. Throws BadClassFile when neither exists or the name leaves the folder.
std::string find_class_file(const ClassFolders &folders, const std::string &class_name);
// Config/NAME.dat of a collision hull; "Vessels\..." names lie in vessels_dir.
std::string collision_hull_path(const ClassFolders &folders, const std::string &name);

// Finds and reads a class file. Throws BadClassFile with the file name, line and what was expected.
VesselClass load_vessel_class(const ClassFolders &folders, const std::string &class_name);
// Reads the class file at `path`.
VesselClass read_class_file(const std::string &path, const std::string &class_name,
                            const ClassFolders &folders = {});
// The same on a class file's text; `path` names it in messages.
VesselClass parse_class_file(const std::string &text, const std::string &path, const std::string &class_name,
                             const ClassFolders &folders = {});
// A collision hull file's text: the number of points (3 or more), then one point a line,
// "x y z [stiffness damping mu mu_lng]"; a hull point's `mu` holds along and across.
std::vector<ContactPointSpec> parse_collision_hull(const std::string &text, const std::string &path);

}  // namespace sim
