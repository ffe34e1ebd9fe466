// Flight management sections of the time step: time-acceleration cap, attitude authority,
// speed and altitude envelope, rotor spool and rotor idle level. Every rate is an amount per
// call. engine_state and rotor_speed are compared exactly: the spool stores the very constant
// kRotorFullSpeed when it caps, which is what makes the equality hold at speed.
#include "flight/class_caps_values.h"
#include "vessel/tavrin.h"

namespace {

const double kMaxTimeAcceleration = 10.0;
const double kSpeedLimit = 150.0;          // airspeed beyond which the rotor gives nothing [m/s]
const double kAltitudeLimit = 10000.0;     // [m]
const double kEnvelopeDrag = 999.0;        // drag coefficient outside the envelope, every axis
const double kRotorFullSpeed = 0.1;        // spool value at speed
const double kSpoolUp = 0.0002;            // per step
const double kSpoolDown = 0.0003;          // per step
const double kIdleLevel = 0.01;            // rotor level the running engine never goes below

}  // namespace

void Tavrin::cap_time_acceleration() {
  if (oapiGetTimeAcceleration() > kMaxTimeAcceleration) oapiSetTimeAcceleration(kMaxTimeAcceleration);
}

// No memory and no hysteresis: the authority follows this step's contact flag.
void Tavrin::attitude_authority() {
  const double max0 = GroundContact() ? 0.0 : caps::kAttitudeThrust;
  SetThrusterMax0(th_pitchup[0], max0);
  SetThrusterMax0(th_pitchup[1], max0);
  SetThrusterMax0(th_pitchdown[0], max0);
  SetThrusterMax0(th_pitchdown[1], max0);
  SetThrusterMax0(th_bankleft[0], max0);
  SetThrusterMax0(th_bankleft[1], max0);
  SetThrusterMax0(th_bankright[0], max0);
  SetThrusterMax0(th_bankright[1], max0);
  SetThrusterMax0(th_yawleft[0], max0);
  SetThrusterMax0(th_yawleft[1], max0);
  SetThrusterMax0(th_yawright[0], max0);
  SetThrusterMax0(th_yawright[1], max0);
}

// Three independent cases, each reading the host anew. When none applies (inside the limits but
// not at speed) the drag and the rotor limit keep whatever was last set.
double Tavrin::flight_envelope() {
  const double airspeed_sample = GetAirspeed();
  if (GetAirspeed() >= kSpeedLimit) {
    SetCW(kEnvelopeDrag, kEnvelopeDrag, kEnvelopeDrag, kEnvelopeDrag);
    SetThrusterMax0(th_rotor, 0.0);
  }
  if (GetAirspeed() < kSpeedLimit && GetAltitude() < kAltitudeLimit && engine_state == 1.0 &&
      rotor_speed == kRotorFullSpeed) {
    SetCW(caps::kCwForward, caps::kCwBackward, caps::kCwLateral, caps::kCwVertical);
    SetThrusterMax0(th_rotor, build::kFlightThrust);
  }
  if (GetAltitude() >= kAltitudeLimit) {
    SetCW(kEnvelopeDrag, kEnvelopeDrag, kEnvelopeDrag, kEnvelopeDrag);
    SetThrusterMax0(th_rotor, 0.0);
  }
  return airspeed_sample;
}

// From 0 the sum first passes 0.1 on the 500th call; from 0.1 it is back at 0 after 334 calls.
// Any engine_state other than exactly 0 or 1 leaves the spool alone.
void Tavrin::rotor_spool() {
  if (engine_state == 1.0) {
    rotor_speed += kSpoolUp;
    if (rotor_speed > kRotorFullSpeed) rotor_speed = kRotorFullSpeed;
  }
  if (engine_state == 0.0 && rotor_speed > 0.0) {
    rotor_speed -= kSpoolDown;
    if (rotor_speed < 0.0) rotor_speed = 0.0;
  }
}

// A running engine never rests at zero rotor level: a level the pilot brings to 0 is raised in
// the same step.
void Tavrin::rotor_idle_level() {
  if (engine_state == 1.0 && GetThrusterLevel(th_rotor) == 0.0) SetThrusterLevel(th_rotor, kIdleLevel);
}
