// Flight-state queries computed from a vessel's position, velocity and orientation, and the
// placements tests and scenarios use to put a vessel into a given state.
#pragma once

#include "sim/world/vessel.h"

namespace sim {

class World;

// What the physics integrates and every state query reads: position, velocity, orientation,
// angular velocity and the landed flag.
struct Motion {
  Vec3 pos, vel;
  Mat3 rot;
  Vec3 omega;
  bool landed;
};
Motion motion_of(const Vessel &v);
void set_motion(Vessel &v, const Motion &m);

// Local horizon frame at a global position: unit up, north and east vectors.
struct Horizon {
  Vec3 up, north, east;
};
Horizon horizon_at(const Vec3 &pos);

Vec3 surface_position(const World &w, double lng, double lat, double alt);

double altitude(const Vessel &v);            // above the mean radius [m]
// Velocity of a point of the vessel (given in the vessel frame) relative to the planet's surface,
// global frame. The global frame turns with the planet, so the surface and the air are at rest
// in it: every ground-relative and air-relative velocity comes from here.
Vec3 ground_velocity(const Vessel &v, const Vec3 &point = Vec3::Zero());
// Acceleration of a free body at the vessel's position and velocity, global frame: gravity and
// the turning frame's centrifugal and Coriolis terms [m/s^2].
Vec3 free_fall(const Vessel &v);
Vec3 airspeed_vector(const Vessel &v);       // velocity relative to the air, vessel frame [m/s]
double airspeed(const Vessel &v);            // [m/s]; exactly 0 while landed
double angle_of_attack(const Vessel &v);     // atan2(-v_y, v_z) [rad]
double angle_of_attack(const Vec3 &air);     // the same from the airspeed vector
double sideslip(const Vessel &v);            // atan2(-v_x, v_z) [rad]
double pitch(const Vessel &v);               // nose above the horizon [rad]
double bank(const Vessel &v);                // positive rolled left (right side up) [rad]
double heading(const Vessel &v);             // nose direction from north towards east, 0..2pi [rad]
void surface_coordinates(const Vessel &v, double &lng, double &lat);
// All of the above from one local vertical: each the same number, bit for bit, as its function
// gives, for a caller that needs them all (the telemetry row).
struct Orientation {
  double lng, lat, pitch, bank, heading;   // [rad]
};
Orientation orientation(const Vessel &v);
// Touchdown points this close above the surface count as touching (a vessel stood at a given
// altitude on its points, on the curved surface, leaves the outer ones micrometres above it).
const double kContactTolerance = 1e-3;      // [m]
// True while a touchdown or hull point is on or below the surface, whatever the landed flag says.
bool points_on_ground(const Vessel &v);

// How many touchdown and hull points are on or below the surface.
size_t touching_points(const Vessel &v);
// True when the vessel is so high that no contact point (touchdown or hull) can come within `margin` of the
// surface: its centre's height less its farthest point's reach. One root in place of a point's
// transform and root each, so a vessel in flight pays little for its contact checks.
bool clear_of_ground(const Vessel &v, double margin);
// The contact flag, as the simulator reports it: landed, or a touchdown point on the ground at
// the start or at a sub-step of the last frame flown (so a lift-off is still reported for the
// frame in which the points rose out of the ground); before any frame, the pose's own contact.
bool touches_ground(const Vessel &v);

// Orientation from heading, pitch and bank in the local horizon at the vessel's position.
Mat3 attitude_matrix(const Vec3 &pos, double hdg, double pitch, double bank);

// Puts the vessel at rest on the ground, landed, no motion: its touchdown plane level, sunk
// into the surface by the depth at which the springs carry its weight.
void place_landed(Vessel &v, double lng, double lat, double hdg);
// Puts the vessel in free flight at an altitude and attitude with a velocity given in the
// vessel frame (so speed and angle of attack can be set directly).
void place_in_flight(Vessel &v, double lng, double lat, double alt, double hdg, double pitch, double bank,
                     const Vec3 &vel_local);

}  // namespace sim
