// The simulator's global functions, acting on the current world.
#include <cmath>
#include <cstring>
#include <exception>

#include "host/orbiter_api.h"
#include "sim/api/journal_format.h"
#include "sim/modules/module_library.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"
#include "sim/world/pitfalls.h"

using namespace sim;

namespace {

World &world() { return *World::current(); }

void journal(const char *call, std::string args) {
  World &w = world();
  if (w.journal.enabled) w.journal.add("", call, std::move(args));
}
// Fixed arguments become text only while the journal is on: some of these calls come every
// frame, so the world is looked up once and the entry is made out of line.
__attribute__((noinline, cold)) void add_entry(World &w, const char *call, const char *args) {
  w.journal.add("", call, args);
}
inline void journal(World &w, const char *call, const char *args) {
  if (w.journal.enabled) add_entry(w, call, args);
}
__attribute__((noinline, cold)) void journal_induced_drag(World &w, double cl, double A, double e) {
  w.journal.add("", "oapiGetInducedDrag", jargs(cl, A, e));
}

// The fields of the (version 2) status record that place the new vessel.
std::string status_args(const void *status) {
  if (!status) return "null";
  const auto *vs = static_cast<const VESSELSTATUS2 *>(status);
  return jargs(static_cast<unsigned>(vs->version), static_cast<unsigned>(vs->flag), vs->status, vs->rpos, vs->rvel,
               vs->arot, vs->vrot);
}

const char *kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void InitLib(HINSTANCE hModule) {
  if (World *w = World::current()) {
    w->registered_modules.push_back(hModule);
    if (w->journal.enabled) w->journal.add("", "InitLib", "");
  }
}

// "Mmm dd yyyy" as the compiler's __DATE__ writes it, to yyyymmdd; 0 for anything else.
int Date2Int(const char *date) {
  if (World *w = World::current()) {
    ++w->date2int_calls;
    if (w->journal.enabled) w->journal.add("", "Date2Int", jarg(date));
  }
  if (!date || std::strlen(date) < 11) return 0;
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (std::strncmp(date, kMonths[i], 3) == 0) month = i + 1;
  int day = 0, year = 0;
  if (month == 0 || std::sscanf(date + 3, "%d %d", &day, &year) != 2) return 0;
  return year * 10000 + month * 100 + day;
}

// The declaration's `const` on the returned handle is the simulator's shape.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
const MESHHANDLE oapiLoadMeshGlobal(const char *fname) {
  journal("oapiLoadMeshGlobal", jargs(fname));
  return static_cast<MESHHANDLE>(world().load_mesh(fname ? fname : ""));
}
#pragma GCC diagnostic pop

double oapiGetTimeAcceleration() {
  World &w = world();
  journal(w, "oapiGetTimeAcceleration", "");
  return w.time_accel;
}

void oapiSetTimeAcceleration(double warp) {
  journal("oapiSetTimeAcceleration", jargs(warp));
  world().set_time_accel(warp);
}

OBJHANDLE oapiCreateVesselEx(const char *name, const char *classname, const void *status) {
  journal("oapiCreateVesselEx", jargs(name, classname) + ", " + status_args(status));
  World &w = world();
  if (w.in_post_step) warn_pitfall(*w.in_post_step, Pitfall::kCreatedInPostStep, name ? name : "");
  try {
    return static_cast<OBJHANDLE>(
        w.create_vessel(name ? name : "", classname ? classname : "", static_cast<const VESSELSTATUS2 *>(status)));
  } catch (const std::exception &e) {
    // The caller is module code: a failure is a null handle and a line in the log, never a throw.
    w.write_log(std::string("cannot create vessel '") + (name ? name : "") + "': " + e.what());
    return nullptr;
  }
}

bool oapiCameraInternal() {
  World &w = world();
  journal(w, "oapiCameraInternal", "");
  return w.camera_internal;
}

// Flattened, with the heading's arithmetic inlined: a module asks it every step.
__attribute__((flatten)) BOOL oapiGetFocusHeading(double *hdg) {
  World &w = world();
  journal(w, "oapiGetFocusHeading", hdg ? "" : "null");
  if (!w.focus || !hdg) return 0;
  *hdg = kept_heading(*w.focus);
  return 1;
}

void oapiVCRegisterHUD(const VCHUDSPEC *spec) {
  journal("oapiVCRegisterHUD", spec ? jargs(spec->nmesh, spec->ngroup, spec->hudcnt, spec->size) : "null");
  World &w = world();
  if (w.focus && spec) {
    w.focus->hud = *spec;
    w.focus->hud_registered = true;
  }
}

void oapiVCRegisterMFD(int mfd, const VCMFDSPEC *spec) {
  journal("oapiVCRegisterMFD", jargs(mfd) + ", " + (spec ? jargs(spec->nmesh, spec->ngroup) : "null"));
  World &w = world();
  if (w.focus && spec && (mfd == MFD_LEFT || mfd == MFD_RIGHT)) {
    w.focus->mfd[mfd] = *spec;
    w.focus->mfd_registered[mfd] = true;
  }
}

// Induced drag of a finite wing: cl^2 / (pi A e). Also called outside a world (benchmarks).
// Asked by each airfoil every step: the entry is made out of line, so that the call saves no
// registers for it.
double oapiGetInducedDrag(double cl, double A, double e) {
  if (World *w = World::current())
    if (w->journal.enabled) journal_induced_drag(*w, cl, A, e);
  const double d = M_PI * A * e;
  return d > 0 ? cl * cl / d : 0.0;
}

void oapiWriteLog(char *line) {
  journal("oapiWriteLog", jargs(static_cast<const char *>(line)));
  world().write_log(line ? line : "");
}
