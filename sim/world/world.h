// The host's world: its settings, clock, vessels, loaded classes and modules, log and journal.
// One world is current at a time; the simulator's global functions act on it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "sim/modules/module_loader.h"
#include "sim/modules/vessel_class.h"
#include "sim/world/journal.h"
#include "sim/world/vessel.h"

namespace sim {

// A mesh that is missing or unreadable: as in the simulator, the vessel that needs it cannot fly.
struct MeshError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WorldSettings {
  std::string config_dir;      // class files: <config_dir>/<class path>.cfg
  std::string module_dir;      // vessel modules: <module_dir>/<Module>.so
  std::string mesh_dir;        // meshes: <mesh_dir>/<mesh path>.msh
  double frame_rate = 60.0;    // frames per real second [Hz]
  bool physics = true;         // false: the world is frozen, only the modules' callbacks run
};

// Planet constants: one spherical body; the global frame turns with it (see gravity.h), once a
// sidereal day for Earth, as the simulator's does. On a sphere the turn's centrifugal pull has a
// part along the ground, towards the equator (0.017 m/s^2 at 42 degrees), which the ground
// friction, fading with the slip speed, holds only at a creep: a heavy helicopter parked with its
// wheels along it (facing north or south) creeps faster than the landed check lets pass, as in
// the simulator; across its wheels it stays still. A rotation period of 0 stops the turn.
const double kSiderealDay = 86164.1;   // [s]
struct Planet {
  double radius = 6.37101e6;         // mean radius [m]
  double mu = 3.986e14;              // gravitational parameter [m^3/s^2]
  double rotation_period = kSiderealDay;   // [s]; 0 for a planet that does not turn
};

// The flight model a world runs each frame: a plain function (the host's own, `fly`, called
// straight through its pointer every frame) or any other callable (a test wrapping the host's to
// watch it). Empty, the world is frozen as with physics off.
class FlightModelHook {
 public:
  using Plain = void (*)(World &, double dt);
  FlightModelHook(Plain f = nullptr) : plain_(f) {}
  template <typename F, typename = std::enable_if_t<!std::is_convertible_v<F, Plain>>>
  FlightModelHook(F f) : any_(std::move(f)) {}
  void operator()(World &w, double dt) const {
    if (plain_) plain_(w, dt);
    else any_(w, dt);
  }
  explicit operator bool() const { return plain_ || any_; }

 private:
  Plain plain_ = nullptr;
  std::function<void(World &, double dt)> any_;
};

// The motions a step holds aside between the integration and the post-step callbacks; kept by the
// world so that a step allocates nothing.
struct StepMotions;
struct Motion;

class World {
 public:
  explicit World(WorldSettings settings);
  ~World();
  World(const World &) = delete;
  World &operator=(const World &) = delete;

  static World *current();

  WorldSettings settings;
  Planet planet;
  Journal journal;

  // clock
  double simt = 0.0;            // simulated time [s]
  double real_time = 0.0;       // the run's real-time clock: sum of step / time acceleration [s]
  double time_accel = 1.0;
  long frame = 0;
  double step_length() const { return time_accel / settings.frame_rate; }
  void set_time_accel(double warp);   // clamped to 0.1 .. 100000

  // view
  bool camera_internal = false; // cockpit view
  Vessel *focus = nullptr;

  // vessels
  std::vector<std::unique_ptr<Vessel>> vessels;
  // By name through an index, so that per-frame lookups stay constant with thousands of vessels.
  Vessel *find_vessel(const std::string &name) const;
  // Creates a vessel of a class (loading its class file and module as needed), runs the module's
  // factory, clbkSetClassCaps, applies the status if given, then clbkPostCreation; a passive
  // class is drawn with its class file's MeshName. Throws on an unknown class, a bad class file
  // or a module that cannot be loaded, and MeshError (also kept in fatal_error) when a mesh the
  // vessel loads is missing or unreadable; the vessel is then removed again.
  Vessel *create_vessel(const std::string &name, const std::string &class_name, const VESSELSTATUS2 *status);
  // Destroys a vessel through its module's ovcExit. Modules stay loaded.
  void destroy_vessel(Vessel *v);
  // Gives a vessel its module's object (null: none). Every vessel's `iface` is set through here,
  // so that a frame without any module's vessel skips the callback passes without looking at a
  // single record; builds with TAVRIN_CHECK_KEPT_ANSWERS stop at a step that finds one set by hand.
  void set_module_object(Vessel &v, VESSEL2 *object);
  // Enters the cockpit view: the focus vessel's clbkLoadVC runs.
  void enter_cockpit(int id = 0);
  void leave_cockpit();
  // Delivers a buffered key event to the focus vessel; returns its result.
  int key_event(DWORD key, bool down);

  // One frame in the simulator's order: every vessel's clbkPreStep; the physics (unless frozen)
  // integrates every body into its new state; every vessel's clbkPostStep, while all reads still
  // return the state from before the step; then the new states become current.
  // Throws MeshError at the end of a frame in which a mesh failed to load (fatal_error).
  void step();
  // The same for a frame of `dt` simulated seconds (a run's last frame, cut short at its end).
  void step(double dt);
  // The vessel whose clbkPostStep is running, else null, and the pitfalls written so far as
  // "<pitfall>:<class>" (for the pitfall warnings, pitfalls.h).
  Vessel *in_post_step = nullptr;
  std::set<std::string> pitfalls_written;
  // The flight model; fly() from flight_model.h unless replaced. Before it changes a vessel's
  // motion (position, velocity, orientation, spin, landed flag) it hands the vessel to
  // keep_motion(), which sets the motion from before the step aside for the post-step callbacks,
  // and it may hand it to hold_new_motion() once done with it; a vessel it leaves alone costs
  // the step nothing.
  FlightModelHook integrate;
  // Sets `v`'s motion aside as it is, once per step (later calls in the same step do nothing,
  // so long as no other vessel was handed over between them), and returns the copy kept; valid
  // until the next vessel is handed over. In a step without any module's vessel no callback can
  // read the old motions: only the copy is made, and the new motion is current at once.
  const Motion &keep_motion(Vessel &v);
  // For a vessel kept: puts its motion from before the step back and holds the new one until the
  // step commits it (what the world does after the flight model for every vessel not handed
  // over here, while its record is still in the caches). Outside a step's flight model the new
  // motion simply stays.
  void hold_new_motion(Vessel &v) {
    if (integrating_ && v.motion_kept) hold_kept_motion(v);
  }
  // Called each frame once the clocks have moved on, before any vessel's step (the sound
  // add-on's clock follows real_time through it).
  std::function<void(double real_time)> on_clock;

  // classes and modules
  const VesselClass &vessel_class(const std::string &class_name);
  LoadedModule &module(const std::string &name);
  void unload_modules();        // every module that no vessel uses
  std::vector<HINSTANCE> registered_modules;   // InitLib calls, in order
  int date2int_calls = 0;

  // meshes, shared across vessels by name, read from <mesh_dir>/<path>.msh once
  MeshTemplate *load_mesh(const std::string &name);
  // The first mesh failure that stopped a vessel or the run; empty while none has.
  std::string fatal_error;

  // host log
  std::vector<std::string> log;
  std::function<void(const std::string &)> on_log;
  void write_log(const std::string &line);
  void log_once(const std::string &line);

  // observers for the program's event log
  std::function<void(Vessel &)> on_vessel_created;
  std::function<void(Vessel &)> on_vessel_destroyed;   // just before the vessel goes
  std::function<void(Vessel &)> on_mesh_list_changed;
  std::function<void(double from, double to)> on_time_accel_changed;
  std::function<void(Vessel &, DWORD key, bool down, int consumed)> on_key;

 private:
  std::unique_ptr<StepMotions> step_motions_;
  bool integrating_ = false;   // within a step's flight model: new motions wait for the commit
  size_t module_vessels_ = 0;  // vessels with a module's object (set_module_object)
  void check_module_vessels() const;
  // a step's two paths, each a function of its own: a frame without any module's vessel, kept
  // motion or failed mesh runs through a few instructions, and one with modules saves its
  // registers once
  void step_with_modules(double dt);
  void step_without_modules(double dt);
  void run_frame(double t, double dt, bool callbacks);
  bool run_pre_step(double t, double dt);
  void integrate_frame(double dt, bool callbacks);
  void end_step(double t, double dt, bool callbacks);
  void hold_kept_motion(Vessel &v);
  [[noreturn]] void fail_step();   // a frame in which a mesh failed: throws MeshError
  std::map<std::string, VesselClass> classes_;
  std::map<std::string, std::unique_ptr<LoadedModule>> modules_;
  std::map<std::string, std::unique_ptr<MeshTemplate>> meshes_;
  std::vector<std::string> logged_once_;
  std::string mesh_problem_;   // the first mesh failure since the vessel being created began
  // name -> vessel; rebuilt when `vessels` was changed around create_vessel and destroy_vessel
  mutable std::unordered_map<std::string, Vessel *> by_name_;
  void index_vessels() const;
  World *previous_;
};

}  // namespace sim
