/*
 * Copies a vessel class's values onto a vessel, then adds its propellant resources and, after
 * them, up to three engines, each a single thruster in its own group, since an engine needs a
 * resource to draw on.
 */
#include "sim/world/class_file_caps.h"

#include <memory>

#include "sim/world/ground_contact.h"

namespace sim {
namespace {

const Vec3 kMainDir(0, 0, 1);    // the main engine pushes along +z, the retro engine along -z
const Vec3 kHoverDir(0, 1, 0);   // the hover engine along +y

// An engine of the class file: with nobody to set its level it never burns.
void add_engine(Vessel &v, double max_thrust, const Vec3 &dir, THGROUP_TYPE type, const VesselClass &cls) {
  // Negated so that a NaN thrust adds no engine either.
  if (!(max_thrust > 0) || v.propellants.empty()) return;
  auto t = std::make_unique<Thruster>();
  t->id = v.thrusters_created++;
  t->pos = Vec3::Zero();
  t->dir = dir;
  t->max0 = max_thrust;
  // Every engine added here draws on the vessel's first resource; further ones feed none of them.
  t->res = v.propellants.front().get();
  t->isp0 = cls.isp;
  t->level = 0.0;
  auto g = std::make_unique<ThrusterGroup>();
  g->type = type;
  // The raw pointer must be taken before the move below empties t.
  g->thrusters.push_back(t.get());
  v.add_thruster(std::move(t));
  v.add_group(std::move(g));
}

void add_propellants(Vessel &v, const VesselClass &cls) {
  for (const PropellantSpec &spec : cls.propellants) {
    auto p = std::make_unique<Propellant>();
    p->id = v.propellants_created++;
    p->maxmass = p->mass = spec.maxmass;   // a class file's resources start full
    p->efficiency = spec.efficiency;
    v.add_propellant(std::move(p));
  }
}

}  // namespace

void apply_class_file(Vessel &v, const VesselClass &cls, bool only_given) {
  const auto gives = [&](const char *key) { return !only_given || cls.given.count(key) > 0; };
  if (gives("Size")) v.size = cls.size;
  if (gives("Mass")) v.empty_mass = cls.mass;
  if (gives("Inertia")) v.pmi = cls.pmi;
  if (gives("CW")) std::copy(cls.cw, cls.cw + 4, v.cw);
  if (gives("CrossSections")) v.cross_sections = cls.cross_sections;
  if (gives("RotResistance")) v.rot_drag = cls.rot_resistance;
  if (gives("WingAspect")) v.wing_aspect = cls.wing_aspect;
  if (gives("WingEffectiveness")) v.wing_effectiveness = cls.wing_effectiveness;
  // Any one of these keys replaces the whole contact set; with fewer than three points the old set
  // stays.
  if (gives("TouchdownPoints") || gives("CollisionHull") || gives("COG_OverGround")) set_contact_points(v, cls.contact);
  // Resources and engines ignore only_given: they come on top of whatever the vessel already has.
  add_propellants(v, cls);
  add_engine(v, cls.max_main_thrust, kMainDir, THGROUP_MAIN, cls);
  add_engine(v, cls.max_retro_thrust, -kMainDir, THGROUP_RETRO, cls);
  add_engine(v, cls.max_hover_thrust, kHoverDir, THGROUP_HOVER, cls);
}

}  // namespace sim
