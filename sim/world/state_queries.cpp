/*
 * Answers flight-state questions from a record kept on the vessel. Queries pass through fresh(),
 * which clears the `have` bits when the clock or state differs from the stored copy, and work out
 * an answer only while its bit is unset. The record is written even through a const Vessel, so
 * threads must not query one vessel at the same time.
 */
#include "sim/world/state_queries.h"

#include <cstring>

#include "sim/world/kinematics.h"
#include "sim/world/world.h"

namespace sim {
namespace {

enum : unsigned { kAir = 1, kAoa = 2, kPitch = 4, kBank = 8, kHeading = 16, kSurface = 32 };

// Bit for bit: -0 and 0 can give different angles.
template <class T>
bool same(const T &a, const T &b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The vessel's answers, cleared first if its state or the clock moved since they were worked out.
StateQueries &fresh(const Vessel &v) {
  StateQueries &q = v.queries;
  const double simt = v.world.simt;
  // A new record's position is NaN, which no finite position matches, so the first query goes on
  // to store the state.
  if (same(q.simt, simt) && same(q.vel, v.vel) && same(q.pos, v.pos) && same(q.rot, v.rot) &&
      same(q.omega, v.omega) && q.landed == v.landed)
    return q;
  q.simt = simt;
  q.pos = v.pos;
  q.vel = v.vel;
  q.rot = v.rot;
  q.omega = v.omega;
  q.landed = v.landed;
  q.have = 0;
  return q;
}

}  // namespace

// The reference points into the record, so a query made after the vessel moves can overwrite it;
// copy the vector to keep it.
const Vec3 &cached_airspeed_vector(const Vessel &v) {
  StateQueries &q = fresh(v);
  if (!(q.have & kAir)) {
    q.air = airspeed_vector(v);
    q.have |= kAir;
  }
  return q.air;
}

double cached_airspeed(const Vessel &v) { return cached_airspeed_vector(v).norm(); }

double cached_angle_of_attack(const Vessel &v) {
  StateQueries &q = fresh(v);
  if (!(q.have & kAoa)) {
    // The nested fresh() finds the state just stored, so it clears no bits.
    q.aoa = angle_of_attack(cached_airspeed_vector(v));
    q.have |= kAoa;
  }
  return q.aoa;
}

double cached_pitch(const Vessel &v) {
  StateQueries &q = fresh(v);
  if (!(q.have & kPitch)) {
    q.pitch = pitch(v);
    q.have |= kPitch;
  }
  return q.pitch;
}

double cached_bank(const Vessel &v) {
  StateQueries &q = fresh(v);
  if (!(q.have & kBank)) {
    q.bank = bank(v);
    q.have |= kBank;
  }
  return q.bank;
}

double cached_heading(const Vessel &v) {
  StateQueries &q = fresh(v);
  if (!(q.have & kHeading)) {
    q.heading = heading(v);
    q.have |= kHeading;
  }
  return q.heading;
}

void cached_surface_coordinates(const Vessel &v, double &lng, double &lat) {
  StateQueries &q = fresh(v);
  if (!(q.have & kSurface)) {
    // One call gives both coordinates, so they share a bit.
    surface_coordinates(v, q.lng, q.lat);
    q.have |= kSurface;
  }
  lng = q.lng;
  lat = q.lat;
}

}  // namespace sim
