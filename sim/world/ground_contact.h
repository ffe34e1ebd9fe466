// Ground contact through the three touchdown points and any hull points: a spring and damper at
// every point below the surface, each with its own stiffness, damping and friction. A touchdown
// point's friction acts along and across the line from the front point to the middle of the two
// rear points; a hull point's is the same every way. There are no other contact points: a craft
// upside down with no hull point on its back sinks until one of its points reaches the ground.
#pragma once

#include "sim/world/loads.h"
#include "sim/world/vessel.h"

namespace sim {

const double kDefaultEmptyMass = 1000.0;    // a vessel's empty mass until it is set [kg]
const double kDefaultStiffness = 1e6;       // per point, set while the empty mass is the default [N/m]
const double kStiffnessPerKg = 20.0;        // per point and kg of empty mass [N/m/kg]
const double kDampingPerStiffness = 0.1;    // damping per unit stiffness [s]
const double kMaxSpringDepth = 1.0;         // deeper, the spring pushes no harder [m]
const double kMaxFrictionDepth = 0.1;       // deeper, the friction grows no more [m]
const double kLongitudinalFriction = 0.1;   // friction coefficient along the wheels
const double kLateralFriction = 0.5;        // across them
const double kFullFrictionSpeed = 10.0;     // slower points feel sqrt(0.1 v) of the friction [m/s]

// Sets the touchdown points (vessel frame [m]) and their stiffness, which comes from the empty
// mass as it is at this moment; the vessel keeps no hull points.
void set_touchdown_points(Vessel &v, const Vec3 &front, const Vec3 &rear_left, const Vec3 &rear_right);
// Sets every contact point with its own springs and friction: the first three are the touchdown
// points, the rest hull points. Fewer than three leave the points as they were (false).
bool set_contact_points(Vessel &v, const std::vector<ContactPointSpec> &points);

// How a vessel rests on its three touchdown points on a level surface under `weight` [N]: each
// spring carries the share of the weight that balances the vessel about its centre of mass, so
// the points sink by different depths and the vessel rests tilted from its touchdown plane.
struct RestSeat {
  Vec3 up = Vec3::UnitY();   // the ground's upward normal, vessel frame
  double height = 0.0;       // the reference point's height above the ground [m]
};
RestSeat rest_seat(const Vessel &v, double weight);

// The longest sub-step over which the springs and dampers, applied as forces held over the
// sub-step, stay stable on this body [s]: a light store's small moments of inertia make its
// contact far stiffer than a helicopter's.
double stable_contact_step(const Vessel &v, double mass);

// Adds the contact loads for a sub-step of `dt` seconds. Each point below the surface pushes
// along its local vertical with k d - c v_n (k, c its own; d its depth up to kMaxSpringDepth, v_n
// its vertical velocity); its friction, from k x min(d, kMaxFrictionDepth), opposes its slip along
// and across the wheels. The points' friction together is capped so it cannot reverse the vessel's velocity
// along either axis within the sub-step.
void add_ground_contact(const Vessel &v, double mass, double dt, Loads &loads);

}  // namespace sim
