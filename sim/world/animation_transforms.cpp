/*
 * Turns animation states into mesh group transforms, worked out afresh from the vessel on each
 * call. A state becomes a fraction, the fraction scales a component's own rotation or shift,
 * ancestors are multiplied in on the left, and a group combines the components that list it. In
 * these products the right-hand factor acts on a point first.
 */
#include "sim/world/animation_transforms.h"

#include <algorithm>

namespace sim {

double component_fraction(const Vessel &v, const AnimationComponent &c) {
  if (c.anim >= v.animations.size()) return 0.0;
  const double s = v.animations[c.anim].state;
  const double span = c.state1 - c.state0;
  if (!(span > 0.0)) return s >= c.state1 ? 1.0 : 0.0;   // a zero-width range is a switch
  // With a range of 0.2 to 0.6, state 0.3 gives 0.25.
  const double f = (s - c.state0) / span;
  if (!(f > 0.0)) return 0.0;   // below the range, and NaN
  return std::min(f, 1.0);
}

Transform component_local_transform(const Vessel &v, const AnimationComponent &c) {
  Transform t = Transform::Identity();
  if (!c.trans) return t;
  const double f = component_fraction(v, c);
  switch (c.trans->Type()) {
    case MGROUP_TRANSFORM::ROTATE: {
      const auto &r = static_cast<const MGROUP_ROTATE &>(*c.trans);
      const Vec3 ref = to_vec(r.ref);
      Vec3 axis = to_vec(r.axis);
      // A zero axis has no direction to normalize, so the component stays unmoved.
      if (axis.norm() == 0.0) return t;
      axis.normalize();
      // Eigen appends each call on the right, so a point is first shifted by -ref, then turned,
      // then shifted back, which keeps ref fixed.
      t.translate(ref);
      t.rotate(Eigen::AngleAxisd(static_cast<double>(r.angle) * f, axis));
      t.translate(-ref);
      break;
    }
    case MGROUP_TRANSFORM::TRANSLATE: {
      const auto &m = static_cast<const MGROUP_TRANSLATE &>(*c.trans);
      t.translate(to_vec(m.shift) * f);
      break;
    }
    default:
      break;
  }
  return t;
}

Transform component_transform(const Vessel &v, const AnimationComponent &c) {
  Transform t = component_local_transform(v, c);
  // a component cannot be its own ancestor through the interface, but stay finite regardless
  int depth = 0;
  for (const AnimationComponent *p = c.parent; p && depth < 64; p = p->parent, ++depth)
    t = component_local_transform(v, *p) * t;
  return t;
}

Transform group_transform(const Vessel &v, UINT mesh, UINT group) {
  Transform t = Transform::Identity();
  for (const auto &c : v.components) {
    const MGROUP_TRANSFORM *m = c->trans;
    if (!m || m->mesh != mesh || !m->grp) continue;
    if (std::find(m->grp, m->grp + m->ngrp, group) == m->grp + m->ngrp) continue;
    // Multiplying on the left makes a component added later act on the result of the earlier ones.
    t = component_transform(v, *c) * t;
  }
  return t;
}

}  // namespace sim
