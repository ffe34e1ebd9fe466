// The host's record of one vessel: everything the module set up through the vessel interface,
// and the vessel's flight state. Handles given to the module point at the records held here.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/orbiter_api.h"
#include "sim/mesh/mesh_file.h"
#include "sim/modules/vessel_class.h"
#include "sim/world/fittings.h"
#include "sim/world/kept_answers.h"
#include "sim/world/math.h"

namespace sim {

class World;
struct LoadedModule;

struct Propellant {
  int id = 0;               // creation order on its vessel: its name in the call journal
  double maxmass = 0.0;     // [kg]
  double mass = 0.0;        // [kg]
  double efficiency = 1.0;
};

struct Thruster {
  int id = 0;               // creation order on its vessel: its name in the call journal
  Vec3 pos, dir;            // vessel frame; dir is a unit vector
  double max0 = 0.0;        // vacuum thrust at full level [N]
  Propellant *res = nullptr;
  double isp0 = 0.0;        // vacuum specific impulse [m/s]
  double isp_ref = 0.0;
  double p_ref = 101.4e3;   // [Pa]
  double level = 0.0;       // 0..1
};

struct ThrusterGroup {
  THGROUP_TYPE type;
  std::vector<Thruster *> thrusters;
};

struct Airfoil {
  AIRFOIL_ORIENTATION orientation;
  Vec3 ref;                 // where lift and drag act, vessel frame [m]
  AirfoilCoeffFunc cf;
  double chord, area, aspect;
};

struct ControlSurface {
  AIRCTRL_TYPE type;
  double area, dCl;
  Vec3 ref;
  int axis;
  UINT anim;
};

// A mesh file as the host loaded it by name; shared by every vessel that uses it.
struct MeshTemplate {
  std::string name;         // as the module named it, backslashes and all
  std::string path;         // where the host looked for it
  bool found = false;       // read without error
  std::string error;        // why it was not, naming the mesh
  mesh::Mesh geometry;      // groups and materials as the file has them
};

struct MeshEntry {
  MeshTemplate *mesh = nullptr;
  bool has_offset = false;
  Vec3 offset = Vec3::Zero();
  WORD visibility = MESHVIS_EXTERNAL;  // the host's default: external views
};

struct AnimationComponent {
  UINT anim = 0;
  double state0 = 0.0, state1 = 1.0;
  MGROUP_TRANSFORM *trans = nullptr;  // the module's record, read every frame
  AnimationComponent *parent = nullptr;
};

struct Animation {
  double defstate = 0.0;
  double state = 0.0;
  std::vector<AnimationComponent *> components;
};

struct Beacon {
  BEACONLIGHTSPEC *spec;    // the module's record, read whenever the beacon is drawn
};

// Pilot inputs that the host's controls and autopilots apply each frame.
struct PilotInput {
  double hover_rate = 0.0;           // hover level change per simulated second
  double attitude[3] = {0, 0, 0};    // pitch, yaw, bank commands -1..1 (+: up, left, left)
  double elevator = 0.0;             // -1..1 (+: nose up)
  double trim = 0.0;                 // pitch trim -1..1 (+: nose up)
};

// What the host's autopilots and ground model remember between frames. What a resting vessel's
// frame reads comes last, so that the record can hold it at the start of a cache line with the
// rest of that check (see Vessel).
struct FlightMemory {
  // the vertical speed a frame began with when it ended sinking too fast and was flown again
  // with the velocity cut (see fly_vessel), 0 when it was not: the speed the vessel struck the
  // ground with, which its state no longer shows [m/s]
  double cut_vspeed = 0.0;
  double holdalt_target = 0.0;       // altitude to hold [m]
  double holdalt_integral = 0.0;     // integrated vertical-speed error [m]
  // the mass the physics flies with: empty mass plus propellant as they were at the end of the
  // last frame's update, so a resource deleted or filled between updates counts from the next
  // one [kg]; below 0 until the first update
  double flown_mass = -1.0;
  bool holdalt_armed = false;        // the hold-altitude target below belongs to this engagement
  bool still_sampled = false;        // the landed check has a sample to compare with
  // whether a touchdown point touched the ground at the start or at a sub-step of the last frame
  // flown, which is what the simulator's contact flag reports; below 0 until a frame is flown
  int frame_contact = -1;
};

// The landed check's memory: time found still so far, and the last sample it compares with.
// Only a moving vessel's frame reads it, so it sits apart from what every frame reads.
struct StillnessCheck {
  double time = 0.0;                 // [s]
  double sample_age = 0.0;           // [s]
  Vec3 sample_pos = Vec3::Zero();
  Mat3 sample_rot = Mat3::Identity();
};

// What the host's pitfall warnings (pitfalls.h) remember of a vessel.
struct PitfallMemory {
  unsigned warned = 0;                  // bit n: pitfall n written for this vessel
  const char *body_aero_call = nullptr; // first SetCW or scale call made before any airfoil
  bool empty_mass_set = false;
};

// The size of a cache line, which each record starts on [bytes].
const size_t kRecordAlign = 64;

// The fields are ordered by how often a frame reads them: at ten thousand vessels the records no
// longer fit the caches, so what every frame reads (landed or flying) shares a few whole cache
// lines, what a flying vessel's physics reads the next few, and the set-up the frame never reads
// comes last. Each record starts on a cache line, so that the lines are the same in every record:
//   line 0: the world, the turn, and the memory's fields that only a moving vessel reads;
//   line 1: all that the check of a resting vessel that was never fitted reads: the memory's
//           fields every frame reads, the motion's generations, the empty mass, the landed flag,
//           the fitted flag and the navigation modes; and the module's object and the size;
//   line 2 on: the position, then the thruster groups, the thrusters, the propellants and the
//           control surfaces, which only a vessel once fitted has to look into.
// A resting store's step reads line 1 alone (a vessel once fitted, lines 2 and 3 besides), the
// flight recorder's frame of it lines 1 and 2.
class alignas(kRecordAlign) Vessel {
 public:
  Vessel(World &world, std::string name, const VesselClass *cls);
  ~Vessel();
  Vessel(const Vessel &) = delete;
  Vessel &operator=(const Vessel &) = delete;
  // Records come from a pool of their own (record_pool.h): a crowd's lie side by side.
  static void *operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void *record, std::size_t size, std::align_val_t align) noexcept;

  // line 0
  World &world;
  // flight state: planet-centred, non-rotating frame (y along the polar axis)
  Vec3 omega = Vec3::Zero();         // angular velocity, vessel frame [rad/s]
  double contact_reach = 0.0;        // farthest contact point, kept with `contact` by set_contact_points [m]
  FlightMemory memory;               // its last fields start line 1
  // line 1, after the memory's last fields
  // Whoever writes pos, vel, rot, omega or landed calls motion_changed(): the answers the
  // vessel interface keeps (kept_answers.h) belong to one generation of the motion.
  void motion_changed() { ++motion_generation; }
  unsigned long motion_generation = 1;
  // the generation in which the landed check last found the vessel resting on its points, at
  // rest; 0 when it did not, or when the points changed since
  unsigned long rest_generation = 0;
  double empty_mass = 1000.0;
  bool landed = false;
  bool motion_kept = false;          // the world holds this step's motion aside (World::keep_motion)
  // Whether a thruster, propellant resource, thruster group or control surface was ever added:
  // one that never had any has them all empty without a look at the lines that hold them. Never
  // cleared: a vessel whose fittings were all taken off again looks into them each frame.
  bool fitted() const { return fitted_; }

 private:
  bool fitted_ = false;

 public:
  unsigned navmodes = 0;             // bit n set while navigation mode n is on
  VESSEL2 *iface = nullptr;          // the module's object, null for a passive vessel (World::set_module_object)
  double size = 1.0;                 // [m]: a flying vessel's physics reads it; here it fills the line
  // line 2
  Vec3 pos = Vec3::Zero();           // [m]
  // Only the vessel adds to these, so that it knows whether it is fitted.
  Fittings<std::unique_ptr<ThrusterGroup>> groups;
  Fittings<std::unique_ptr<Thruster>> thrusters;
  Fittings<std::unique_ptr<Propellant>> propellants;   // [0] is the default resource
  Fittings<ControlSurface> control_surfaces;
  Thruster *add_thruster(std::unique_ptr<Thruster> t) { return fit(thrusters, std::move(t)).get(); }
  Propellant *add_propellant(std::unique_ptr<Propellant> p) { return fit(propellants, std::move(p)).get(); }
  ThrusterGroup *add_group(std::unique_ptr<ThrusterGroup> g) { return fit(groups, std::move(g)).get(); }
  void add_control_surface(const ControlSurface &c) { fit(control_surfaces, c); }
  // then what the flight recorder reads of a moving vessel besides, with the rest of the motion
  Vec3 vel = Vec3::Zero();           // [m/s]
  Mat3 rot = Mat3::Identity();       // vessel frame -> global frame
  double cw[4] = {0.3, 0.3, 1.0, 1.0};   // drag coefficients +z, -z, x, y
  // Every point that meets the ground: the three touchdown points (below) with their springs,
  // then the hull points, which touch with the same springs but slide alike every way.
  std::vector<ContactPointSpec> contact;
  StillnessCheck still;

  // the rest of what a flying vessel's physics reads
  std::vector<Airfoil> airfoils;
  PilotInput input;
  double wing_aspect = 1.0, wing_effectiveness = 1.0;
  Vec3 cross_sections = Vec3(10, 10, 10);
  Vec3 rot_drag = Vec3(0.1, 0.1, 0.1);
  double pitch_moment_scale = 0.0, yaw_moment_scale = 0.0, trim_scale = 0.0;
  Vec3 pmi = Vec3(1, 1, 1);
  Vec3 touchdown[3] = {Vec3(0, -1, 1), Vec3(-1, -1, -1), Vec3(1, -1, -1)};
  double touchdown_stiffness = 1e6;  // the first point's, fixed when the points are set [N/m]

  // identity and set-up
  std::string name;
  const VesselClass *cls;            // null for a vessel placed by a test without a class
  LoadedModule *module = nullptr;
  std::vector<Beacon> beacons;
  int propellants_created = 0, thrusters_created = 0;     // the next ids
  std::vector<MeshEntry> meshes;
  std::vector<Animation> animations;
  std::vector<std::unique_ptr<AnimationComponent>> components;

  // camera and virtual cockpit
  Vec3 camera_offset = Vec3::Zero();
  Vec3 camera_shift[3] = {Vec3::Zero(), Vec3::Zero(), Vec3::Zero()};  // forward, left, right
  bool hud_registered = false;
  VCHUDSPEC hud{};
  bool mfd_registered[2] = {false, false};
  VCMFDSPEC mfd[2]{};

  PitfallMemory pitfalls;
  // apart from the motion, which the physics reads for every vessel every frame
  mutable KeptAnswers answers;       // of no generation until a query asks

  // derived
  double mass() const {              // empty mass plus all propellant
    double m = empty_mass;
    for (const auto &p : propellants) m += p->mass;
    return m;
  }
  Propellant *default_propellant() const;
  ThrusterGroup *group(THGROUP_TYPE type) const;
  Thruster *thruster(THRUSTER_HANDLE h) const;
  Propellant *propellant(PROPELLANT_HANDLE h) const;
  int thruster_index(const Thruster *t) const;
  int propellant_index(const Propellant *p) const;

 private:
  // adds to one of the lists, marking the vessel fitted
  template <typename T>
  T &fit(Fittings<T> &list, T item) {
    fitted_ = true;
    return list.add(std::move(item));
  }

  // group() of each standard type, asked many times a frame: the first group of the type, found
  // again whenever groups were added (they are never removed)
  static const int kIndexedGroupTypes = THGROUP_ATT_BACK + 1;
  mutable ThrusterGroup *group_of_[kIndexedGroupTypes] = {};
  mutable size_t groups_indexed_ = 0;   // groups.size() when group_of_ was filled
};

}  // namespace sim
