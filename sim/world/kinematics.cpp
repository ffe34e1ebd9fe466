/*
 * Turns a vessel's position, velocity and orientation into heights, speeds, angles and contact
 * answers, and places vessels on the ground or in flight. Positions are measured from the planet's
 * centre with y as the polar axis, so the local vertical is the normalized position. The columns
 * of v.rot are the vessel's axes in the global frame, and their dot products with the horizon's
 * vectors give pitch, bank and heading. The functions that write a motion finish it with
 * motion_changed(), so that answers kept for the old motion are no longer given.
 */
#include "sim/world/kinematics.h"

#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/ground_contact.h"
#include "sim/world/landed_state.h"
#include "sim/world/world.h"

namespace sim {

Motion motion_of(const Vessel &v) { return {v.pos, v.vel, v.rot, v.omega, v.landed}; }

void set_motion(Vessel &v, const Motion &m) {
  v.pos = m.pos;
  v.vel = m.vel;
  v.rot = m.rot;
  v.omega = m.omega;
  v.landed = m.landed;
  // Comes after the last field is written: an answer worked out between the call and a later write
  // would be kept as if it belonged to the finished motion.
  v.motion_changed();
}

// Frames here use the simulator's component arithmetic: a vessel's axes satisfy x = y × z.
namespace {

// The horizon about an upward unit vector.
Horizon horizon_about(const Vec3 &up) {
  Horizon h;
  h.up = up;
  const Vec3 pole(0, 1, 0);
  // At longitude and latitude 0, up is (1, 0, 0), which gives east (0, 0, 1) and north (0, 1, 0).
  h.east = h.up.cross(pole);
  // normalize() by the length just measured: the same quotient, without measuring it again
  const double length = h.east.norm();
  if (length < 1e-12) h.east = Vec3(0, 0, 1);  // at a pole any east will do
  else if (length > 0.0) h.east /= length;
  h.north = h.east.cross(h.up).normalized();
  return h;
}

double pitch_about(const Vessel &v, const Vec3 &up) {
  const double s = v.rot.col(2).dot(up);
  // Rounding can carry the dot product of two unit vectors just past 1, where asin gives NaN,
  // hence the clamp.
  return std::asin(std::max(-1.0, std::min(1.0, s)));
}

double bank_about(const Vessel &v, const Vec3 &up) {
  // Both dot products carry the same factor, the cosine of the pitch, which cancels in atan2;
  // level wings give atan2(0, 1) = 0.
  return std::atan2(v.rot.col(0).dot(up), v.rot.col(1).dot(up));
}

double heading_in(const Vessel &v, const Horizon &h) {
  double a = std::atan2(v.rot.col(2).dot(h.east), v.rot.col(2).dot(h.north));
  // atan2 gives -pi to pi; a nose pointing west comes out as -pi/2 and becomes 3pi/2.
  if (a < 0) a += 2 * M_PI;
  return a;
}

void coordinates_of(const Vec3 &u, double &lng, double &lat) {
  // Undoes surface_position(): y is the sine of the latitude, and the cosine shared by x and z
  // cancels in atan2.
  lat = std::asin(std::max(-1.0, std::min(1.0, u.y())));
  lng = std::atan2(u.z(), u.x());
}

}  // namespace

Horizon horizon_at(const Vec3 &pos) { return horizon_about(pos.normalized()); }

Vec3 surface_position(const World &w, double lng, double lat, double alt) {
  const double r = w.planet.radius + alt;
  // Longitude 0 lies along +x and pi/2 along +z; latitude pi/2 is +y.
  return Vec3(r * std::cos(lat) * std::cos(lng), r * std::sin(lat), r * std::cos(lat) * std::sin(lng));
}

double altitude(const Vessel &v) { return v.pos.norm() - v.world.planet.radius; }

// The cross product is taken in the vessel frame, where omega and the point are given, and then
// turned to the global frame. For the default point it is zero and v.vel is left.
Vec3 ground_velocity(const Vessel &v, const Vec3 &point) { return v.vel + v.rot * v.omega.cross(point); }

Vec3 free_fall(const Vessel &v) {
  const Planet &p = v.world.planet;
  const Vec3 spin = planet_spin(p.rotation_period);
  return gravity_at(p.mu, v.pos) + centrifugal_at(spin, v.pos) + coriolis(spin, v.vel);
}

Vec3 airspeed_vector(const Vessel &v) {
  if (v.landed) return Vec3::Zero();
  // The transpose stands in for the inverse, which holds while v.rot is a pure rotation.
  return v.rot.transpose() * ground_velocity(v);
}

double airspeed(const Vessel &v) { return airspeed_vector(v).norm(); }

double angle_of_attack(const Vessel &v) { return angle_of_attack(airspeed_vector(v)); }

// Positive when the vessel moves towards its own underside: air (0, -10, 100) gives atan2(10,
// 100), about 0.1 rad.
double angle_of_attack(const Vec3 &a) { return std::atan2(-a.y(), a.z()); }

double sideslip(const Vessel &v) {
  const Vec3 a = airspeed_vector(v);
  return std::atan2(-a.x(), a.z());
}

// Each of these is asked on its own several times a frame: written out whole, so that the
// compiler keeps them as one straight function (orientation() below repeats their arithmetic).
double pitch(const Vessel &v) {
  const Vec3 up = v.pos.normalized();
  const double s = v.rot.col(2).dot(up);
  return std::asin(std::max(-1.0, std::min(1.0, s)));
}

double bank(const Vessel &v) {
  const Vec3 up = v.pos.normalized();
  return std::atan2(v.rot.col(0).dot(up), v.rot.col(1).dot(up));
}

double heading(const Vessel &v) {
  const Horizon h = horizon_at(v.pos);
  double a = std::atan2(v.rot.col(2).dot(h.east), v.rot.col(2).dot(h.north));
  if (a < 0) a += 2 * M_PI;
  return a;
}

void surface_coordinates(const Vessel &v, double &lng, double &lat) {
  const Vec3 u = v.pos.normalized();
  lat = std::asin(std::max(-1.0, std::min(1.0, u.y())));
  lng = std::atan2(u.z(), u.x());
}

Orientation orientation(const Vessel &v) {
  const Vec3 up = v.pos.normalized();
  Orientation o;
  coordinates_of(up, o.lng, o.lat);
  o.pitch = pitch_about(v, up);
  o.bank = bank_about(v, up);
  o.heading = heading_in(v, horizon_about(up));
  return o;
}

bool clear_of_ground(const Vessel &v, double margin) {
  // a micrometre of slack for the rounding of the points' transform, which the bound skips
  const double kRounding = 1e-6;   // [m]
  // No point can be nearer the planet's centre than the vessel's distance less contact_reach, so
  // contact_reach has to cover the farthest contact point. A false answer does not mean contact,
  // just that the points must be tested one by one.
  return v.pos.norm() - v.contact_reach > v.world.planet.radius + margin + kRounding;
}

bool points_on_ground(const Vessel &v) {
  if (clear_of_ground(v, kContactTolerance)) return false;
  const double r = v.world.planet.radius;
  for (const ContactPointSpec &t : v.contact)
    if ((v.pos + v.rot * t.pos).norm() <= r + kContactTolerance) return true;
  return false;
}

size_t touching_points(const Vessel &v) {
  if (clear_of_ground(v, kContactTolerance)) return 0;
  const double r = v.world.planet.radius;
  size_t n = 0;
  for (const ContactPointSpec &t : v.contact)
    if ((v.pos + v.rot * t.pos).norm() <= r + kContactTolerance) ++n;
  return n;
}

bool touches_ground(const Vessel &v) {
  if (v.landed) return true;
  // A negative frame_contact means no frame has been flown since restart_landing_check(), so the
  // pose is tested instead.
  return v.memory.frame_contact >= 0 ? v.memory.frame_contact == 1 : points_on_ground(v);
}

Mat3 attitude_matrix(const Vec3 &pos, double hdg, double pt, double bk) {
  const Horizon h = horizon_at(pos);
  // With heading, pitch and bank all 0, z comes out as north, x as east and y as up.
  const Vec3 flat = std::cos(hdg) * h.north + std::sin(hdg) * h.east;
  const Vec3 z = (std::cos(pt) * flat + std::sin(pt) * h.up).normalized();
  const Vec3 x_level = h.up.cross(z).normalized();
  const Vec3 y_level = z.cross(x_level);
  Mat3 m;
  m.col(0) = std::cos(bk) * x_level + std::sin(bk) * y_level;   // bank > 0: right side up
  m.col(1) = std::cos(bk) * y_level - std::sin(bk) * x_level;
  m.col(2) = z;
  return m;
}

void place_landed(Vessel &v, double lng, double lat, double hdg) {
  const Vec3 surface = surface_position(v.world, lng, lat, 0.0);
  // The seat's height depends on the weight and is not known yet, so gravity is taken at altitude
  // 0.
  const double weight = v.mass() * gravity_at(v.world.planet.mu, surface).norm();
  // the attitude that turns the ground's normal under the resting vessel to the local vertical
  const RestSeat seat = rest_seat(v, weight);
  const Vec3 &n = seat.up;
  // The ground's normal in vessel axes holds the same dot products that pitch() and bank() take,
  // so the same formulas apply; a normal of (0, 1, 0) gives 0 for both.
  const double rest_pitch = std::asin(std::max(-1.0, std::min(1.0, n.z())));
  const double rest_bank = std::atan2(n.x(), n.y());
  v.pos = surface_position(v.world, lng, lat, seat.height);
  // Needs the new v.pos, since the local horizon is taken from it.
  v.rot = attitude_matrix(v.pos, hdg, rest_pitch, rest_bank);
  v.vel.setZero();
  v.omega.setZero();
  v.landed = true;
  v.motion_changed();
  restart_landing_check(v);
}

void place_in_flight(Vessel &v, double lng, double lat, double alt, double hdg, double pt, double bk,
                     const Vec3 &vel_local) {
  v.pos = surface_position(v.world, lng, lat, alt);
  v.rot = attitude_matrix(v.pos, hdg, pt, bk);
  // The velocity is given in vessel axes, so the new orientation must already be in place.
  v.vel = v.rot * vel_local;
  v.omega.setZero();
  v.landed = false;
  v.motion_changed();
  // Also forgets the contact found in the last frame flown, which touches_ground() would otherwise
  // go on reporting at the new place.
  restart_landing_check(v);
}

}  // namespace sim
