#include "sim/world/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "sim/world/gravity.h"
#include "sim/world/world.h"

namespace sim {
namespace {

// Keeps the orientation a rotation while rounding errors accumulate over millions of steps.
void orthonormalize(Mat3 &m) {
  const Vec3 z = m.col(2).normalized();
  const Vec3 x = m.col(1).cross(z).normalized();
  m.col(0) = x;
  m.col(1) = z.cross(x);
  m.col(2) = z;
}

// The rotation by `angle` about the unit `axis` (Rodrigues). Once its damping has stopped its
// turn against the stars, a vessel turns relative to the planet by a millionth of a radian a
// step: below 1e-4 rad the sine and cosine come from their series, exact to the last bit.
Mat3 turn_matrix(const Vec3 &axis, double angle) {
  const bool small = angle < 1e-4;
  const double s = small ? angle - angle * angle * angle / 6.0 : std::sin(angle);
  const double c1 = small ? 0.5 * angle * angle * (1.0 - angle * angle / 12.0) : 1.0 - std::cos(angle);   // 1 - cos
  const double x = axis.x(), y = axis.y(), z = axis.z();
  Mat3 r;
  r << 1.0 - c1 * (y * y + z * z), c1 * x * y - s * z, c1 * x * z + s * y,
       c1 * x * y + s * z, 1.0 - c1 * (x * x + z * z), c1 * y * z - s * x,
       c1 * x * z - s * y, c1 * y * z + s * x, 1.0 - c1 * (x * x + y * y);
  return r;
}

}  // namespace

void advance(Vessel &v, const Loads &loads, double mass, double dt) {
  const Mat3 rot0 = v.rot;

  // rotation: the torque changes the angular momentum, which is carried through the turn in the
  // global frame. An explicit gyroscopic term instead grows without bound once a light body spins
  // fast (a store tumbling along the ground), while this keeps a torque-free body's momentum.
  // The momentum is the one against the stars, as the simulator integrates it: with the planet's
  // spin added to the vessel's turn relative to the surface, and held still among the stars while
  // the frame turns under it.
  const Vec3 inert = inertia(v, mass);
  const Vec3 spin = planet_spin(v.world.planet.rotation_period);
  const Vec3 spin0 = spin_in_vessel_frame(v.rot, spin);
  const Vec3 momentum = held_against_turn(
      spin, dt, v.rot * (inert.cwiseProduct(v.omega + spin0) + dt * loads.torque));
  const Vec3 w_turn = (v.rot.transpose() * momentum).cwiseQuotient(inert) - spin0;
  const double rate = w_turn.norm();
  if (rate * dt > 0.0) {
    v.rot = v.rot * turn_matrix(w_turn / rate, rate * dt);
    orthonormalize(v.rot);
  }
  v.omega = (v.rot.transpose() * momentum).cwiseQuotient(inert) - spin_in_vessel_frame(v.rot, spin);

  // translation
  const double mu = v.world.planet.mu;
  if (loads.drag > 0.0) {
    const double speed = v.vel.norm();
    if (speed > 0.0) {
      const double kv = loads.drag / (mass * speed) * dt;   // drag / (m v) over the step
      v.vel *= 1.0 / (1.0 + kv);
    }
  }
  const Vec3 a = rot0 * loads.force / mass + coriolis(spin, v.vel);
  const Vec3 g0 = gravity_at(mu, v.pos) + centrifugal_at(spin, v.pos);
  v.pos += dt * v.vel + (0.5 * dt * dt) * (a + g0);
  const Vec3 g1 = gravity_at(mu, v.pos) + centrifugal_at(spin, v.pos);
  v.vel += dt * a + (0.5 * dt) * (g0 + g1);
}

}  // namespace sim
