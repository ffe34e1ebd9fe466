// Mesh group transforms from animation states, as the host draws them: a rotation turns a
// component's groups about its reference point and axis by angle x fraction, a translation
// shifts them by shift x fraction, and a child component is carried by its parent's transform
// (its groups, reference point and axis all move with the parent).
#pragma once

#include <Eigen/Geometry>

#include "sim/world/vessel.h"

namespace sim {

using Transform = Eigen::Affine3d;

// How far a component has gone at its animation's current state: the state mapped over the
// component's range state0..state1 and held at the range's ends outside it.
double component_fraction(const Vessel &v, const AnimationComponent &c);

// A component's own transform at its current fraction, in mesh coordinates. Rotations follow
// the right-hand rule about the axis.
Transform component_local_transform(const Vessel &v, const AnimationComponent &c);

// The component's transform including all its ancestors': parent first, then the child's own.
Transform component_transform(const Vessel &v, const AnimationComponent &c);

// Where the animations put one group of one mesh: the transforms of every component that lists
// the group, applied in the order the components were added. Identity for an unanimated group.
Transform group_transform(const Vessel &v, UINT mesh, UINT group);

}  // namespace sim
