// What the force models hand the integrator for one sub-step of one vessel.
#pragma once

#include "sim/world/math.h"

namespace sim {

struct Loads {
  Vec3 force = Vec3::Zero();    // vessel frame, applied as given [N]
  Vec3 torque = Vec3::Zero();   // about the centre of mass, vessel frame [N m]
  // Drag against the airflow [N]. Kept apart so the integrator can apply it implicitly: however
  // large, it brings the airspeed towards zero within a step and never past it.
  double drag = 0.0;
};

}  // namespace sim
