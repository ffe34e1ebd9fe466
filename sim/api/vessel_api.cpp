// The vessel interface over the host's vessel records.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/orbiter_api.h"
#include "sim/api/journal_format.h"
#include "sim/world/ground_contact.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"
#include "sim/world/pitfalls.h"

using namespace sim;

namespace {

// The handle a VESSEL holds is the address of its Vessel record, cast back without a check. It
// must have been made from a Vessel pointer, and the record has to outlive the interface object.
Vessel &rec(void *p) { return *static_cast<Vessel *>(p); }

// Handles by creation order, which a deletion does not shift; "null" for a handle the vessel
// does not hold.
std::string th_name(const Vessel &v, THRUSTER_HANDLE h) {
  // The lookup goes through the vessel's own list, so a handle that is not in it is never
  // dereferenced to obtain the id.
  const Thruster *t = v.thruster(h);
  return t ? "th" + std::to_string(t->id) : "null";
}
std::string ph_name(const Vessel &v, PROPELLANT_HANDLE h) {
  const Propellant *p = v.propellant(h);
  return p ? "ph" + std::to_string(p->id) : "null";
}

// The entry is made out of line: built in place, its text would make every call, journal on or
// off, save and restore registers for it (the module makes dozens of these calls a step). The
// arguments are copied into the entry's closure, not captured by reference: a reference would
// make every call keep them in memory, journal off or on.
#define JOURNAL(v, call, ...)                                                  \
  if ((v).world.journal.enabled) [=, &v]() __attribute__((noinline, cold)) {   \
      (v).world.journal.add((v).name, call, __VA_ARGS__);                      \
    }()

// The entry of a call the module makes every frame, written once the call has done its work and
// returning its result: in tail position, so that with the journal off the call is one test and
// its work, without a stack frame. The arguments become text only while the journal is on.
template <typename R, typename Text>
__attribute__((noinline, cold)) R journaled(Vessel &v, const char *call, const Text &text, R result) {
  // The text closure runs only here, so the strings are built after the journal was found to be
  // on. The result was computed by the caller and passes through unchanged.
  v.world.journal.add(v.name, call, text());
  return result;
}
// Ends the calling method: it returns the result on both branches and evaluates that expression
// once, as only one branch runs. The arguments are captured by value and the vessel by reference,
// which is enough because the closure is used up before the return.
#define RETURN_JOURNALED(v, result, call, ...)                                          \
  return (v).world.journal.enabled                                                        \
             ? journaled(v, call, [=, &v] { return std::string(__VA_ARGS__); }, result) \
             : (result)

// Shared by both ClearMeshes forms. The list is emptied before the callback runs, so the listener
// sees the new state; with no listener set, the step is skipped.
void clear_meshes(Vessel &v) {
  v.meshes.clear();
  if (v.world.on_mesh_list_changed) v.world.on_mesh_list_changed(v);
}

}  // namespace

// The flight model number is accepted for the interface's sake and ignored. Only the handle is
// kept, and each method turns it back into the record.
VESSEL::VESSEL(OBJHANDLE hVessel, int) : vessel_(hVessel) {}

// The declaration's `const` on the returned handle is the simulator's shape.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const OBJHANDLE VESSEL::GetHandle() const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "GetHandle", "");
  return vessel_;
}
#pragma GCC diagnostic pop

// The pattern of the simple setters below: find the record, write the entry, then store the value
// as given, without a range check.
void VESSEL::SetSize(double size) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetSize", jargs(size));
  v.size = size;
}

void VESSEL::SetEmptyMass(double m) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetEmptyMass", jargs(m));
  v.empty_mass = m;
  // SetTouchdownPoints reads this flag to tell whether the mass came first, so it has to be set
  // even when the mass given equals the old one.
  v.pitfalls.empty_mass_set = true;
}

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetCW", jargs(cw_z_pos, cw_z_neg, cw_x, cw_y));
  note_body_aero_call(v, "SetCW");
  // The order in the array is z forward, z backward, x, y. Code that reads cw depends on these
  // positions.
  v.cw[0] = cw_z_pos;
  v.cw[1] = cw_z_neg;
  v.cw[2] = cw_x;
  v.cw[3] = cw_y;
}

void VESSEL::SetWingAspect(double aspect) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetWingAspect", jargs(aspect));
  v.wing_aspect = aspect;
}

void VESSEL::SetWingEffectiveness(double eff) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetWingEffectiveness", jargs(eff));
  v.wing_effectiveness = eff;
}

void VESSEL::SetCrossSections(const VECTOR3 &cs) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetCrossSections", jargs(cs));
  v.cross_sections = to_vec(cs);
}

void VESSEL::SetRotDrag(const VECTOR3 &rd) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetRotDrag", jargs(rd));
  v.rot_drag = to_vec(rd);
}

void VESSEL::SetPitchMomentScale(double scale) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetPitchMomentScale", jargs(scale));
  note_body_aero_call(v, "SetPitchMomentScale");
  v.pitch_moment_scale = scale;
}

void VESSEL::SetBankMomentScale(double scale) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetBankMomentScale", jargs(scale));
  // The pitfall is reported on top of the ordinary body aerodynamics note, because the name of the
  // call does not match the scale it changes.
  warn_pitfall(v, Pitfall::kBankMomentScale, "SetBankMomentScale");
  note_body_aero_call(v, "SetBankMomentScale");
  // One scale in the simulator: the obsolete bank call sets the yaw moment scale.
  v.yaw_moment_scale = scale;
}

void VESSEL::SetPMI(const VECTOR3 &pmi) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetPMI", jargs(pmi));
  v.pmi = to_vec(pmi);
}

void VESSEL::SetTrimScale(double scale) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetTrimScale", jargs(scale));
  note_body_aero_call(v, "SetTrimScale");
  v.trim_scale = scale;
}

void VESSEL::SetTouchdownPoints(const VECTOR3 &pt1, const VECTOR3 &pt2, const VECTOR3 &pt3) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetTouchdownPoints", jargs(pt1, pt2, pt3));
  // Calling this before SetEmptyMass only brings a warning; the points are set all the same.
  if (!v.pitfalls.empty_mass_set) warn_pitfall(v, Pitfall::kTouchdownBeforeMass, "SetTouchdownPoints");
  set_touchdown_points(v, to_vec(pt1), to_vec(pt2), to_vec(pt3));
}

void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx) const {
  Vessel &v = rec(vessel_);
  // Only the count is journaled, and before the check below, so a refused call with two points
  // still leaves an entry.
  JOURNAL(v, "SetTouchdownPoints", jargs(static_cast<unsigned>(ntdvtx)));
  if (!tdvtx || ntdvtx < 3) return;   // the simulator needs three points at least
  // The points are gathered into a local vector first, so that set_contact_points gets the
  // complete set in one call. The caller's array is only read.
  std::vector<ContactPointSpec> points(ntdvtx);
  for (DWORD i = 0; i < ntdvtx; ++i)
    points[i] = {to_vec(tdvtx[i].pos), tdvtx[i].stiffness, tdvtx[i].damping, tdvtx[i].mu, tdvtx[i].mu_lng};
  set_contact_points(v, points);
}

void VESSEL::CreateAirfoil(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFunc cf, double c, double S,
                           double A) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "CreateAirfoil", jargs(static_cast<int>(align), ref, c, S, A));
  // The airfoil joins the list before note_airfoil is called, so that function finds it there. The
  // coefficient function is stored but does not appear in the entry.
  v.airfoils.push_back({align, to_vec(ref), cf, c, S, A});
  note_airfoil(v);
}

void VESSEL::CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3 &ref, int axis,
                                  UINT anim) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "CreateControlSurface", jargs(static_cast<int>(type), area, dCl, ref, axis, anim));
  v.add_control_surface({type, area, dCl, to_vec(ref), axis, anim});
}

void VESSEL::AddBeacon(BEACONLIGHTSPEC *bs) {
  Vessel &v = rec(vessel_);
  // The number in the entry is the list size before the insertion, which is the index the new
  // beacon gets: 0 for the first.
  JOURNAL(v, "AddBeacon", jargs(static_cast<unsigned>(v.beacons.size())));
  v.beacons.push_back({bs});
}

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "CreatePropellantResource", jargs(maxmass, mass, efficiency));
  auto p = std::make_unique<Propellant>();
  // The id comes from a running counter, not from the list size, so deleting a resource never
  // makes a later one reuse its name in the journal.
  p->id = v.propellants_created++;
  p->maxmass = maxmass;
  // A negative mass means a full tank, and more than the maximum is cut to it. With maxmass 500, a
  // mass of -1 or 800 gives 500, while 0 gives an empty tank.
  p->mass = mass < 0 ? maxmass : std::min(mass, maxmass);
  p->efficiency = efficiency;
  // Ownership moves to the vessel. The handle returned stays usable until DelPropellantResource
  // erases the record.
  return v.add_propellant(std::move(p));
}

void VESSEL::DelPropellantResource(PROPELLANT_HANDLE &ph) const {
  Vessel &v = rec(vessel_);
  // The name is looked up before the erase; afterwards the vessel no longer holds the handle and
  // the entry would say null.
  JOURNAL(v, "DelPropellantResource", ph_name(v, ph));
  Propellant *p = v.propellant(ph);
  if (p) {
    // Thrusters refer to their resource by plain pointer. Erasing the entry below destroys the
    // record, so every thruster drawing on it has to be detached first or it would keep a dangling
    // pointer.
    for (auto &t : v.thrusters)
      if (t->res == p) t->res = nullptr;
    v.propellants.erase(std::find_if(v.propellants.begin(), v.propellants.end(),
                                     [p](const auto &q) { return q.get() == p; }));
  }
  // The caller's handle is cleared in every case, also when the vessel did not hold it.
  ph = NULL;
}

void VESSEL::SetFuelMass(double m) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetFuelMass", jargs(m));
  // The mass is held within 0 and maxmass: with maxmass 1000, a request for 1200 stores 1000 and
  // one for -5 stores 0. Without a default resource the call changes nothing.
  if (Propellant *p = v.default_propellant()) p->mass = std::max(0.0, std::min(m, p->maxmass));
}

double VESSEL::GetFuelMass() const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "GetFuelMass", "");
  const Propellant *p = v.default_propellant();
  // A vessel without a default resource reports zero fuel, the same answer as an empty one.
  return p ? p->mass : 0.0;
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
  Vessel &v = rec(vessel_);
  auto t = std::make_unique<Thruster>();
  t->id = v.thrusters_created++;
  t->pos = to_vec(pos);
  // The direction is stored as a unit vector, so its length does not scale the thrust: (0, 0, 2)
  // is kept as (0, 0, 1).
  t->dir = to_vec(dir).normalized();
  t->max0 = maxth0;
  // The handle is resolved through the vessel's list, so one it does not hold leaves the thruster
  // without a resource instead of with a stray pointer.
  t->res = v.propellant(hp);
  t->isp0 = isp0;
  t->isp_ref = isp_ref;
  t->p_ref = p_ref;
  Thruster *const added = v.add_thruster(std::move(t));
  JOURNAL(v, "CreateThruster", jargs(pos, dir, maxth0) + ", " + ph_name(v, hp) + ", " + jargs(isp0, isp_ref, p_ref));
  return added;
}

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE *th, int nth, THGROUP_TYPE thgt) const {
  Vessel &v = rec(vessel_);
  auto g = std::make_unique<ThrusterGroup>();
  g->type = thgt;
  std::string names;
  for (int i = 0; i < nth; ++i) {
    // A handle the vessel does not hold is left out of the group but still shows in the entry.
    // With one known and one unknown handle the entry begins "[th0 null ], 2", where 2 is the
    // count the caller passed, not the size of the group.
    if (Thruster *t = v.thruster(th[i])) g->thrusters.push_back(t);
    names += th_name(v, th[i]) + " ";
  }
  JOURNAL(v, "CreateThrusterGroup", "[" + names + "], " + jargs(nth, static_cast<int>(thgt)));
  // The group is added even if no thruster was accepted, so the caller gets a handle in that case
  // too.
  return v.add_group(std::move(g));
}

void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetThrusterMax0", th_name(v, th) + ", " + jarg(maxth0));
  // The handle is cast directly, not looked up as in CreateThruster, and only null is filtered
  // out. Callers must pass a handle of a thruster that still exists.
  if (Thruster *t = static_cast<Thruster *>(th)) t->max0 = maxth0;
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetThrusterLevel", th_name(v, th) + ", " + jarg(level));
  // The level is limited to 0..1: 1.3 is stored as 1 and -0.2 as 0. As in SetThrusterMax0, null is
  // ignored and any other handle must be a live thruster.
  if (Thruster *t = static_cast<Thruster *>(th)) t->level = std::max(0.0, std::min(1.0, level));
}

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE th) const {
  Vessel &v = rec(vessel_);
  const Thruster *t = static_cast<Thruster *>(th);
  // A null handle reads as level 0, the same as a thruster that is shut.
  const double level = t ? t->level : 0.0;
  RETURN_JOURNALED(v, level, "GetThrusterLevel", th_name(v, th));
}

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3 *ofs) const {
  Vessel &v = rec(vessel_);
  MeshEntry e;
  e.mesh = static_cast<MeshTemplate *>(hMesh);
  // The flag keeps "no offset given" apart from an explicit zero offset.
  e.has_offset = ofs != nullptr;
  if (ofs) e.offset = to_vec(*ofs);
  v.meshes.push_back(e);
  // Written after the entry has joined the list. A null mesh is stored as well and journaled as
  // null, so it still takes up an index.
  JOURNAL(v, "AddMesh", jargs(e.mesh ? e.mesh->name.c_str() : nullptr, ofs));
  if (v.world.on_mesh_list_changed) v.world.on_mesh_list_changed(v);
  // The index is the position in the list at this moment. DelMesh and ClearMeshes move or drop
  // entries, so a stored index may have to be renewed after them.
  return static_cast<UINT>(v.meshes.size() - 1);
}

UINT VESSEL::AddMesh(const char *meshname, const VECTOR3 *ofs) const {
  // The overload taking a handle does the rest, including the journal entry and the callback, so
  // neither is repeated here. A null name is looked up as an empty one.
  return AddMesh(static_cast<MESHHANDLE>(rec(vessel_).world.load_mesh(meshname ? meshname : "")), ofs);
}

void VESSEL::ClearMeshes() const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "ClearMeshes", "");
  clear_meshes(v);
}

// The host's animations do not belong to meshes, so retaining them or not changes nothing here.
void VESSEL::ClearMeshes(bool retain_anim) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "ClearMeshes", jargs(retain_anim));
  clear_meshes(v);
}

bool VESSEL::DelMesh(UINT idx, bool retain_anim) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "DelMesh", jargs(idx, retain_anim));
  if (idx >= v.meshes.size()) return false;
  // Later meshes move down by one: after deleting index 1 of three, the former index 2 is index 1.
  // The retain_anim argument is journaled and otherwise has no effect.
  v.meshes.erase(v.meshes.begin() + idx);
  if (v.world.on_mesh_list_changed) v.world.on_mesh_list_changed(v);
  return true;
}

void VESSEL::SetMeshVisibilityMode(UINT idx, WORD mode) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetMeshVisibilityMode", jargs(idx, static_cast<unsigned>(mode)));
  // An index past the end is ignored without a sign to the caller, though the entry has been
  // written.
  if (idx < v.meshes.size()) v.meshes[idx].visibility = mode;
}

UINT VESSEL::CreateAnimation(double initial_state) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "CreateAnimation", jargs(initial_state));
  Animation a;
  // Both the default and the current state begin at the value given; SetAnimation later changes
  // only the current one.
  a.defstate = a.state = initial_state;
  v.animations.push_back(a);
  return static_cast<UINT>(v.animations.size() - 1);
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM *trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "AddAnimationComponent",
          jargs(anim, state0, state1) + ", " + (parent ? "child" : "root"));
  // A component for an unknown animation is refused before anything is allocated, so the vessel's
  // lists stay as they were.
  if (anim >= v.animations.size()) return nullptr;
  auto c = std::make_unique<AnimationComponent>();
  c->anim = anim;
  c->state0 = state0;
  c->state1 = state1;
  // The transform is referred to by pointer, not copied, so the caller must keep it alive as long
  // as the component is in use.
  c->trans = trans;
  c->parent = static_cast<AnimationComponent *>(parent);
  // The animation gets a plain pointer while v.components owns the record. This line must precede
  // the move, which leaves c empty. The record lies on the heap, so the pointer holds when the
  // owning list grows.
  v.animations[anim].components.push_back(c.get());
  v.components.push_back(std::move(c));
  return v.components.back().get();
}

// The module sets a score of animations every step: the index is checked by where its record
// would lie against the end of the list, which needs no division by the record's size.
bool VESSEL::SetAnimation(UINT anim, double state) const {
  Vessel &v = rec(vessel_);
  Animation *const first = v.animations.data();
  // The address is computed as an integer because forming a pointer far past the array would be
  // undefined. With 20 animations, index 3 lands three records in and passes, while index 20 lands
  // exactly on the end and fails. An empty list has its start equal to its end, so no index
  // passes.
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) + std::uintptr_t{anim} * sizeof(Animation);
  const bool known = at < reinterpret_cast<std::uintptr_t>(first + v.animations.size());
  // The record is touched only after the test. The state is stored as given, without limiting it
  // to a range.
  if (known) reinterpret_cast<Animation *>(at)->state = state;
  RETURN_JOURNALED(v, known, "SetAnimation", jargs(anim, state));
}

// Queries are journaled too, so tests can see what was asked and in which order. The answers
// that depend on the motion alone are kept for it: a module asks some of them several times a
// step.
double VESSEL::GetAltitude() const {
  Vessel &v = rec(vessel_);
  // The answer is fetched before the journal test, and the other queries below do the same, so
  // turning the journal on does not change what is computed.
  const double answer = kept_altitude(v);
  RETURN_JOURNALED(v, answer, "GetAltitude", "");
}

double VESSEL::GetAirspeed() const {
  Vessel &v = rec(vessel_);
  const double airspeed = kept_airspeed(v);
  RETURN_JOURNALED(v, airspeed, "GetAirspeed", "");
}

double VESSEL::GetAOA() const {
  Vessel &v = rec(vessel_);
  const double answer = kept_angle_of_attack(v);
  RETURN_JOURNALED(v, answer, "GetAOA", "");
}

double VESSEL::GetPitch() const {
  Vessel &v = rec(vessel_);
  const double answer = kept_pitch(v);
  RETURN_JOURNALED(v, answer, "GetPitch", "");
}

double VESSEL::GetBank() const {
  Vessel &v = rec(vessel_);
  const double answer = kept_bank(v);
  RETURN_JOURNALED(v, answer, "GetBank", "");
}

bool VESSEL::GroundContact() const {
  Vessel &v = rec(vessel_);
  const bool contact = touches_ground(v);
  RETURN_JOURNALED(v, contact, "GroundContact", "");
}

bool VESSEL::GetNavmodeState(int mode) {
  Vessel &v = rec(vessel_);
  // The range is tested first because shifting by a negative count or by 32 and more is undefined;
  // such modes answer false. Mode 3 reads the bit worth 8, so navmodes of 8 or 12 gives true.
  const bool on = mode >= 0 && mode < 32 && ((v.navmodes >> mode) & 1u);
  RETURN_JOURNALED(v, on, "GetNavmodeState", jargs(mode));
}

void VESSEL::GetStatusEx(void *status) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "GetStatusEx", "");
  // The caller must pass a VESSELSTATUS2; the cast is unchecked and the version is not read.
  // Fields not assigned below keep whatever the caller had in them.
  auto *vs = static_cast<VESSELSTATUS2 *>(status);
  vs->rbody = static_cast<OBJHANDLE>(&v.world.planet);   // the one planet
  vs->base = nullptr;
  vs->port = -1;
  vs->status = v.landed ? 1 : 0;
  vs->rpos = to_v3(v.pos);
  vs->rvel = to_v3(v.vel);
  vs->vrot = to_v3(v.omega);
  // The rotation matrix is split into angles in radians about x, y and z, in that order of
  // multiplication.
  vs->arot = to_v3(v.rot.eulerAngles(0, 1, 2));
  surface_coordinates(v, vs->surf_lng, vs->surf_lat);
  vs->surf_hdg = heading(v);
  vs->xpdr = 0;
}

void VESSEL::Local2Rel(const VECTOR3 &local, VECTOR3 &rel) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "Local2Rel", jargs(local));
  // The point is rotated first and then moved by the vessel's position, which puts it in the frame
  // of the rpos that GetStatusEx reports. With no rotation and the vessel at (100, 0, 0), local
  // (0, 0, 2) becomes (100, 0, 2).
  rel = to_v3(v.pos + v.rot * to_vec(local));
}

void VESSEL::GlobalRot(const VECTOR3 &rloc, VECTOR3 &rglob) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "GlobalRot", jargs(rloc));
  // Rotation only, without the position, so this suits directions and velocities; Local2Rel is the
  // one for points. The length of the vector is unchanged.
  rglob = to_v3(v.rot * to_vec(rloc));
}

void VESSEL::SetCameraOffset(const VECTOR3 &co) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetCameraOffset", jargs(co));
  v.camera_offset = to_vec(co);
}

void VESSEL::SetCameraShiftRange(const VECTOR3 &fwd, const VECTOR3 &lft, const VECTOR3 &rgt) const {
  Vessel &v = rec(vessel_);
  JOURNAL(v, "SetCameraShiftRange", jargs(fwd, lft, rgt));
  // The slots are forward, left, right, in the order of the parameters.
  v.camera_shift[0] = to_vec(fwd);
  v.camera_shift[1] = to_vec(lft);
  v.camera_shift[2] = to_vec(rgt);
}
