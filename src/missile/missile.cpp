// The missile's set-up and its motor.
#include "missile/missile.h"

#include <array>
#include <cmath>

#include "missile/missile_values.h"

namespace {

const int kRingPoints = 8;         // contact points round the body's front
const int kFins = 4;
const double kPi = 3.14159265358979323846;

TOUCHDOWNVTX contact_point(double x, double y, double z) {
  TOUCHDOWNVTX p;
  p.pos = _V(x, y, z);
  p.stiffness = missile::kContactStiffness;
  p.damping = missile::kContactDamping;
  p.mu = missile::kContactFriction;
  p.mu_lng = missile::kContactFriction;
  return p;
}

// Touchdown points first: the bottom of the front ring and the two lower fin tips, so it lies
// on its fins as drawn. Then hull points all round, so that whichever way up it comes down it
// rests on its body, its fins, its nose or its tail.
const int kContactPoints = 3 + (kFins - 2) + (kRingPoints - 1) + 2;

std::array<TOUCHDOWNVTX, kContactPoints> contact_points() {
  using namespace missile;
  const double fin = (kFinTip + kContactStandOff) * std::sqrt(0.5);   // a diagonal fin tip's x and y
  const double fin_z = kFinZ - kContactStandOff;
  const double ring = kBodyRadius + kContactStandOff;
  std::array<TOUCHDOWNVTX, kContactPoints> p;
  int n = 0;
  p[n++] = contact_point(0.0, -ring, kFrontRingZ);
  p[n++] = contact_point(-fin, -fin, fin_z);
  p[n++] = contact_point(fin, -fin, fin_z);
  p[n++] = contact_point(-fin, fin, fin_z);
  p[n++] = contact_point(fin, fin, fin_z);
  for (int k = 1; k < kRingPoints; ++k) {
    const double a = 2.0 * kPi * k / kRingPoints;
    p[n++] = contact_point(ring * std::sin(a), -ring * std::cos(a), kFrontRingZ);
  }
  p[n++] = contact_point(0.0, 0.0, kHalfLength + kContactStandOff);
  p[n++] = contact_point(0.0, 0.0, -kHalfLength - kContactStandOff);
  return p;
}

}  // namespace

Missile::Missile(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {}

void Missile::clbkSetClassCaps(FILEHANDLE) {
  using namespace missile;

  // physical parameters
  SetSize(kHalfLength);
  SetEmptyMass(kEmptyMass);
  SetCW(kCwForward, kCwBackward, kCwSide, kCwSide);
  SetCrossSections(_V(kCrossSectionSide, kCrossSectionSide, kCrossSectionFront));
  SetPMI(_V(kPmiPitchYaw, kPmiPitchYaw, kPmiRoll));
  SetRotDrag(_V(kRotDragPitchYaw, kRotDragPitchYaw, kRotDragRoll));

  // ground contact: touchdown points, then hull points all round
  const std::array<TOUCHDOWNVTX, kContactPoints> contact = contact_points();
  SetTouchdownPoints(contact.data(), kContactPoints);

  // the motor and its propellant
  PROPELLANT_HANDLE fuel = CreatePropellantResource(kMotorPropellant);
  motor_ = CreateThruster(_V(0.0, 0.0, 0.0), _V(0.0, 0.0, 1.0), kMotorThrust, fuel, kMotorIsp);
  CreateThrusterGroup(&motor_, 1, THGROUP_MAIN);
}

// Lit on the first step; once its propellant is gone the motor's level goes back to zero and the
// missile flies on as a passive body.
void Missile::clbkPreStep(double, double, double) {
  if (!lit_) {
    SetThrusterLevel(motor_, 1.0);
    lit_ = true;
  } else if (!burnt_out_ && GetFuelMass() <= 0.0) {
    SetThrusterLevel(motor_, 0.0);
    burnt_out_ = true;
  }
}
