#include "sim/world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <sys/stat.h>

#include "sim/modules/data_path.h"
#include "sim/world/class_file_caps.h"
#include "sim/world/flight_model.h"
#include "sim/world/ground_contact.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace {

World *current_world = nullptr;

const double kMinTimeAccel = 0.1;      // the host's time-acceleration range
const double kMaxTimeAccel = 100000.0;

bool file_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::unique_ptr<MeshTemplate> read_mesh_template(const std::string &dir, const std::string &name) {
  auto m = std::make_unique<MeshTemplate>();
  m->name = name;
  try {
    m->path = map_data_path(dir, name, ".msh");
    if (!file_exists(m->path)) {
      m->error = "mesh not found: " + name + " (looked for " + m->path + ")";
      return m;
    }
    m->geometry = mesh::read_mesh_file(m->path);
    m->found = true;
  } catch (const BadPath &e) {
    m->error = std::string("mesh refused: ") + e.what();
  } catch (const mesh::MeshFormatError &e) {
    m->error = "mesh " + name + " is unreadable: " + e.what();
  }
  return m;
}

}  // namespace

// A vessel's motion set aside by the step: from before the step while the flight model and the
// post-step callbacks run, then the new one until it is committed. Null once the vessel is gone.
struct KeptMotion {
  // made in place in the step's list, the motion copied once
  explicit KeptMotion(Vessel &v)
      : vessel(&v), motion{v.pos, v.vel, v.rot, v.omega, v.landed}, generation(v.motion_generation) {}
  Vessel *vessel;
  Motion motion;
  unsigned long generation;   // the motion generation of the motion above
  bool holds_new = false;     // the motion above is the new one, the vessel shows the old
};

struct StepMotions {
  std::vector<KeptMotion> kept;
  // a step with no module's callback to read the motions from before it keeps only the one
  // motion the flight model asks for, that of the vessel it is flying
  bool holding = true;
  const Vessel *scratch_of = nullptr;
  Motion scratch;
};

namespace {

// Vessels created by a callback (released stores) get their first callbacks next frame. During
// the post-step the world names the vessel whose callback runs, for the pitfall warnings.
// Returns whether any vessel had a callback to run.
bool call_step_callbacks(World &w, double simt, double dt, void (VESSEL2::*callback)(double, double, double),
                         bool post_step = false) {
  const size_t n = w.vessels.size();
  bool any = false;
  for (size_t i = 0; i < n && i < w.vessels.size(); ++i) {
    Vessel *v = w.vessels[i].get();
    if (!v->iface) continue;
    any = true;
    if (post_step) w.in_post_step = v;
    (v->iface->*callback)(simt, dt, 0.0);
    w.in_post_step = nullptr;
  }
  return any;
}

void swap_motion(KeptMotion &k) {
  Vessel &v = *k.vessel;
  Motion &m = k.motion;
  // coefficient by coefficient, without the temporaries of std::swap
  v.pos.swap(m.pos);
  v.vel.swap(m.vel);
  v.rot.swap(m.rot);
  v.omega.swap(m.omega);
  std::swap(v.landed, m.landed);
  // The old motion comes back with its own generation, so that what was kept for it before the
  // step (the telemetry row's and the autopilots' answers) holds again in the post-step. Answers
  // of a motion the integration went through are dropped: a write in the post-step moves the
  // generation on from the old one, onto numbers the integration has used.
  std::swap(v.motion_generation, k.generation);
  if (v.answers.generation != v.motion_generation) v.answers.known = 0;
  k.holds_new = true;
}

// Every kept vessel the flight model did not hand back shows its motion from before the step.
__attribute__((noinline)) void hold_new_motions(StepMotions &m) {
  for (KeptMotion &k : m.kept)
    if (!k.holds_new) swap_motion(k);
}

// Runs the flight model, then puts every vessel it moved back into its motion from before the
// step and keeps the new one, so that the post-step callbacks still read the old motions. Only
// the vessels the flight model handed to keep_motion are touched here.
void integrate_bodies(World &w, double dt, StepMotions &m, bool holding) {
  m.kept.clear();
  m.holding = holding;
  m.scratch_of = nullptr;
  if (!w.settings.physics || !w.integrate) return;
  w.integrate(w, dt);
  if (!m.kept.empty()) hold_new_motions(m);
}

void commit(StepMotions &m) {
  for (KeptMotion &k : m.kept) {
    if (!k.vessel) continue;
    // past every generation the step used, so that nothing kept during it holds for the new motion
    k.vessel->motion_generation = std::max(k.vessel->motion_generation, k.generation);
    set_motion(*k.vessel, k.motion);
    k.vessel->motion_kept = false;
  }
  m.kept.clear();
}

}  // namespace

World::World(WorldSettings s)
    : settings(std::move(s)), step_motions_(std::make_unique<StepMotions>()), previous_(current_world) {
  current_world = this;
  integrate = fly;
}

World::~World() {
  while (!vessels.empty()) destroy_vessel(vessels.back().get());
  unload_modules();
  current_world = previous_;
}

World *World::current() { return current_world; }

const Motion &World::keep_motion(Vessel &v) {
  StepMotions &m = *step_motions_;
  if (!m.holding) {
    // nothing reads the old motion after the flight model: the new one stays where it is made
    if (m.scratch_of != &v) {
      m.scratch = motion_of(v);
      m.scratch_of = &v;
    }
    return m.scratch;
  }
  std::vector<KeptMotion> &kept = m.kept;
  if (v.motion_kept) {
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
      if (it->vessel == &v) return it->motion;
  }
  v.motion_kept = true;
  return kept.emplace_back(v).motion;
}

void World::hold_kept_motion(Vessel &v) {
  std::vector<KeptMotion> &kept = step_motions_->kept;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if (it->vessel == &v) {
      if (!it->holds_new) swap_motion(*it);
      return;
    }
}

void World::set_time_accel(double warp) {
  const double from = time_accel;
  time_accel = std::max(kMinTimeAccel, std::min(kMaxTimeAccel, warp));
  if (time_accel != from && on_time_accel_changed) on_time_accel_changed(from, time_accel);
}

void World::index_vessels() const {
  by_name_.clear();
  for (const auto &v : vessels) by_name_.emplace(v->name, v.get());
}

Vessel *World::find_vessel(const std::string &name) const {
  if (by_name_.size() != vessels.size()) index_vessels();
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

const VesselClass &World::vessel_class(const std::string &class_name) {
  auto it = classes_.find(class_name);
  if (it != classes_.end()) return it->second;
  VesselClass c = load_vessel_class(ClassFolders{settings.config_dir}, class_name);
  for (const std::string &w : c.warnings) write_log("warning: class " + class_name + ": " + w);
  return classes_.emplace(class_name, std::move(c)).first->second;
}

LoadedModule &World::module(const std::string &name) {
  auto it = modules_.find(name);
  if (it != modules_.end()) return *it->second;
  auto m = std::make_unique<LoadedModule>(open_module(settings.module_dir, name));
  return *modules_.emplace(name, std::move(m)).first->second;
}

void World::unload_modules() {
  for (auto it = modules_.begin(); it != modules_.end();) {
    if (it->second->users == 0) {
      close_module(*it->second);
      it = modules_.erase(it);
    } else {
      ++it;
    }
  }
}

Vessel *World::create_vessel(const std::string &name, const std::string &class_name, const VESSELSTATUS2 *status) {
  if (find_vessel(name)) throw std::runtime_error("a vessel named '" + name + "' exists already");
  const VesselClass &cls = vessel_class(class_name);
  LoadedModule *mod = cls.module.empty() ? nullptr : &module(cls.module);
  // a store created while another vessel is being set up keeps its own mesh failures
  std::string outer_problem;
  std::swap(outer_problem, mesh_problem_);
  vessels.push_back(std::make_unique<Vessel>(*this, name, &cls));
  Vessel *v = vessels.back().get();
  by_name_.emplace(name, v);
  if (!focus) focus = v;
  if (mod) {
    VESSEL *obj = mod->ovcInit(static_cast<OBJHANDLE>(v), 1);
    if (!obj) {
      by_name_.erase(name);
      vessels.pop_back();
      if (focus == v) focus = nullptr;
      mesh_problem_ = outer_problem;
      throw ModuleError(mod->path + ": ovcInit returned no vessel for '" + name + "'");
    }
    set_module_object(*v, static_cast<VESSEL2 *>(obj));
    v->module = mod;
    ++mod->users;
    v->iface->clbkSetClassCaps(nullptr);
    // the class file's own keys come after the module's, as in the simulator
    apply_class_file(*v, cls, true);
  } else {
    apply_class_file(*v, cls, false);
  }
  if (!cls.mesh.empty()) {
    MeshEntry e;
    e.mesh = load_mesh(cls.mesh);
    v->meshes.push_back(e);
  }
  if (!mesh_problem_.empty()) {
    const std::string message = "vessel '" + name + "' (" + class_name + "): " + mesh_problem_;
    mesh_problem_ = outer_problem;
    destroy_vessel(v);
    fatal_error = message;
    write_log(message);
    throw MeshError(message);
  }
  mesh_problem_ = outer_problem;
  if (status) {
    const auto *vs = static_cast<const VESSELSTATUS2 *>(status);
    v->pos = to_vec(vs->rpos);
    v->vel = to_vec(vs->rvel);
    v->omega = to_vec(vs->vrot);
    const double a = vs->arot.x, b = vs->arot.y, c = vs->arot.z;
    // orientation from Euler angles, rotation order z, y, x about the global axes
    const Mat3 rx = Eigen::AngleAxisd(a, Vec3::UnitX()).toRotationMatrix();
    const Mat3 ry = Eigen::AngleAxisd(b, Vec3::UnitY()).toRotationMatrix();
    const Mat3 rz = Eigen::AngleAxisd(c, Vec3::UnitZ()).toRotationMatrix();
    v->rot = rx * ry * rz;
    v->landed = vs->status == 1;
    if (v->landed) {
      v->vel.setZero();
      v->omega.setZero();
    }
    v->motion_changed();
  }
  if (v->iface) v->iface->clbkPostCreation();
  if (on_vessel_created) on_vessel_created(*v);
  return v;
}

void World::destroy_vessel(Vessel *v) {
  auto it = std::find_if(vessels.begin(), vessels.end(), [v](const auto &p) { return p.get() == v; });
  if (it == vessels.end()) return;
  if (on_vessel_destroyed) on_vessel_destroyed(*v);
  if (v->iface) {
    v->module->ovcExit(v->iface);
    set_module_object(*v, nullptr);
    --v->module->users;
  }
  if (focus == v) focus = nullptr;
  by_name_.erase(v->name);
  // a vessel gone between the integration and the commit takes its new motion with it
  if (v->motion_kept)
    for (KeptMotion &k : step_motions_->kept)
      if (k.vessel == v) k.vessel = nullptr;
  vessels.erase(it);
  if (!focus && !vessels.empty()) focus = vessels.front().get();
}

void World::set_module_object(Vessel &v, VESSEL2 *object) {
  if (v.iface) --module_vessels_;
  v.iface = object;
  if (object) ++module_vessels_;
}

void World::check_module_vessels() const {
  size_t n = 0;
  for (const auto &v : vessels) n += v->iface != nullptr;
  if (n == module_vessels_) return;
  std::fprintf(stderr, "%zu vessels have a module's object, %zu were given one through set_module_object\n", n,
               module_vessels_);
  std::abort();
}

void World::enter_cockpit(int id) {
  camera_internal = true;
  if (focus && focus->iface) focus->iface->clbkLoadVC(id);
}

void World::leave_cockpit() { camera_internal = false; }

int World::key_event(DWORD key, bool down) {
  if (!focus || !focus->iface) return 0;
  char kstate[256] = {0};
  const int r = focus->iface->clbkConsumeBufferedKey(key, down, kstate);
  if (on_key) on_key(*focus, key, down, r);
  return r;
}

void World::step() { step(step_length()); }

void World::step(double dt) {
#ifdef TAVRIN_CHECK_KEPT_ANSWERS
  check_module_vessels();
#endif
  // without a module's vessel no callback runs this step, and no vessel can gain one: nothing
  // reads a motion from before the step, so none is set aside, and no record is read for it
  if (module_vessels_ > 0) step_with_modules(dt);
  else step_without_modules(dt);
}

// Each path its own function, so that step() itself saves nothing and passes on in a jump.
__attribute__((noinline)) void World::step_without_modules(double dt) { run_frame(simt + dt, dt, false); }

__attribute__((noinline)) void World::step_with_modules(double dt) {
  const double t = simt + dt;
  run_frame(t, dt, run_pre_step(t, dt));
}

__attribute__((always_inline)) inline void World::integrate_frame(double dt, bool callbacks) {
  struct Integrating {
    bool &on;
    ~Integrating() { on = false; }
  } integrating{integrating_ = true};
  integrate_bodies(*this, dt, *step_motions_, callbacks);
}

// The frame from the flight model on, to the new time `t`.
__attribute__((always_inline)) inline void World::run_frame(double t, double dt, bool callbacks) {
  integrate_frame(dt, callbacks);
  simt = t;
  real_time += dt / time_accel;
  ++frame;
  if (on_clock) on_clock(real_time);
  if (callbacks || !step_motions_->kept.empty() || !fatal_error.empty() || !mesh_problem_.empty())
    end_step(t, dt, callbacks);
}

// Whether the post-step pass is due: a vessel had a pre-step callback, or one was created.
__attribute__((always_inline)) inline bool World::run_pre_step(double t, double dt) {
  const size_t count = vessels.size();
  return call_step_callbacks(*this, t, dt, &VESSEL2::clbkPreStep) || vessels.size() != count;
}

__attribute__((always_inline)) inline void World::end_step(double t, double dt, bool callbacks) {
  if (callbacks) call_step_callbacks(*this, t, dt, &VESSEL2::clbkPostStep, true);
  if (!step_motions_->kept.empty()) commit(*step_motions_);
  if (!fatal_error.empty() || !mesh_problem_.empty()) fail_step();
}

void World::fail_step() {
  // a mesh loaded outside any vessel's creation fails the run as well
  if (fatal_error.empty()) {
    fatal_error = mesh_problem_;
    write_log(fatal_error);
  }
  throw MeshError(fatal_error);
}

MeshTemplate *World::load_mesh(const std::string &name) {
  auto it = meshes_.find(name);
  if (it == meshes_.end()) {
    it = meshes_.emplace(name, read_mesh_template(settings.mesh_dir, name)).first;
    const MeshTemplate &t = *it->second;
    if (t.found) write_log("mesh " + name + ": " + t.path + ", " + std::to_string(t.geometry.groups.size()) + " groups");
  }
  MeshTemplate *m = it->second.get();
  if (!m->found && mesh_problem_.empty()) mesh_problem_ = m->error;
  return m;
}

void World::write_log(const std::string &line) {
  log.push_back(line);
  if (on_log) on_log(line);
}

void World::log_once(const std::string &line) {
  if (std::find(logged_once_.begin(), logged_once_.end(), line) != logged_once_.end()) return;
  logged_once_.push_back(line);
  write_log(line);
}

}  // namespace sim
