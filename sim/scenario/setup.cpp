#include "sim/scenario/setup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "sim/scenario/state_check.h"
#include "sim/scenario/suggest.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace scenario {
namespace {

const double kDeg = M_PI / 180.0;

Mat3 euler_orientation(const Vec3 &arot_deg) {
  const Mat3 rx = Eigen::AngleAxisd(arot_deg.x() * kDeg, Vec3::UnitX()).toRotationMatrix();
  const Mat3 ry = Eigen::AngleAxisd(arot_deg.y() * kDeg, Vec3::UnitY()).toRotationMatrix();
  const Mat3 rz = Eigen::AngleAxisd(arot_deg.z() * kDeg, Vec3::UnitZ()).toRotationMatrix();
  return rx * ry * rz;
}

// A landed ship is seated on its springs at POS and HEADING, its ALT not used; only with an AROT
// line after its STATUS line does it stand at ALT in that orientation.
void place_landed_ship(Vessel &v, const Ship &ship) {
  place_landed(v, ship.lng * kDeg, ship.lat * kDeg, ship.heading * kDeg);
  if (!ship.landed_arot) return;
  if (ship.has_alt) v.pos = surface_position(v.world, ship.lng * kDeg, ship.lat * kDeg, ship.alt);
  v.rot = euler_orientation(ship.arot);
  v.motion_changed();
}

void place(Vessel &v, const Ship &ship) {
  if (ship.landed) {
    place_landed_ship(v, ship);
    return;
  }
  if (ship.has_rpos) {
    v.pos = ship.rpos;
    v.vel = ship.rvel;
    v.rot = euler_orientation(ship.arot);
    v.landed = false;
  } else {
    place_in_flight(v, ship.lng * kDeg, ship.lat * kDeg, ship.alt, ship.heading * kDeg, ship.pitch * kDeg,
                    ship.bank * kDeg, ship.rvel);
  }
  v.omega = ship.vrot * kDeg;
  v.motion_changed();
}

// Reading a ship empties every resource first: a resource the lines do not fill stays empty.
void fuel(const std::string &file, const Ship &ship, Vessel &v) {
  for (auto &p : v.propellants) p->mass = 0.0;
  if (ship.fuel >= 0)
    for (auto &p : v.propellants) p->mass = ship.fuel * p->maxmass;
  for (const auto &[idx, fill] : ship.prplevel) {
    if (idx >= static_cast<int>(v.propellants.size()))
      throw ScenarioError(file, ship.line, "ship '" + ship.name + "': PRPLEVEL names propellant " + std::to_string(idx) +
                                             " but its class has " + std::to_string(v.propellants.size()));
    v.propellants[idx]->mass = fill * v.propellants[idx]->maxmass;
  }
}

}  // namespace

namespace {

// " (did you mean 'X'?)" for a class name no class file has, "" for one that one has.
std::string class_suggestion(const std::string &config_dir, const std::string &name) {
  const auto same = [](const std::string &a, const std::string &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  };
  const std::vector<std::string> known = class_names(config_dir);
  for (const std::string &k : known)
    if (same(k, name)) return "";
  return did_you_mean(name, known);
}

}  // namespace

std::vector<std::string> class_names(const std::string &config_dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(config_dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".cfg") continue;
    std::string name = fs::relative(it->path(), config_dir, ec).replace_extension().generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void check_classes(World &w, const Scenario &s) {
  for (const Ship &ship : s.ships) {
    try {
      w.vessel_class(ship.class_name);
    } catch (const std::exception &e) {
      throw ScenarioError(s.file, ship.line, "ship '" + ship.name + "': unknown or bad vessel class '" +
                                                 ship.class_name + "'" +
                                                 class_suggestion(w.settings.config_dir, ship.class_name) + " (" +
                                                 e.what() + ")");
    }
  }
}

void populate(World &w, const Scenario &s) {
  check_classes(w, s);
  for (const Ship &ship : s.ships) {
    Vessel *v = w.create_vessel(ship.name, ship.class_name, nullptr);
    fuel(s.file, ship, *v);   // first: a landed ship sinks into its springs by its weight
    place(*v, ship);
    check_initial_state(*v, ship, s.file);
  }
  if (!s.focus.empty()) w.focus = w.find_vessel(s.focus);
  else if (!w.vessels.empty()) w.focus = w.vessels.front().get();
  if (s.cockpit) w.enter_cockpit();
}

}  // namespace scenario
}  // namespace sim
