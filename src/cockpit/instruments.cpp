// Per-step drive of the rotors, wheels and cockpit instruments. States go to the host as
// computed: only the pitch needle, the attitude ball and the airspeed needle are clamped, so the
// compass, the wheels, the rotor and the altimeter may pass values outside 0..1.
#include "vessel/tavrin.h"

namespace {

const double kRotorFullSpeed = 0.1;        // spool value at speed
const double kCompassScale = 6.25;         // heading divisor [rad per turn]; not 2 pi
const double kCompassOffset = 0.001;
const double kWheelSpeedCap = 40.0;        // airspeed beyond which the wheels roll no faster [m/s]
const double kWheelSpeedPerTurn = 300.0;   // [m/s per turn per step]
const double kClockRate = 0.0004;          // fast hand per step at time acceleration 1
const double kClockCarry = 0.016666666;    // one tick of the next hand; sixty do not make a turn
const double kKmhPerMs = 3.6;
const double kAirspeedFullScale = 600.0;   // [km/h]

double clamp01(double s) {
  if (s < 0.0) return 0.0;
  if (s > 1.0) return 1.0;
  return s;
}

}  // namespace

// The two rotor thrust needles keep their last state at a level of exactly 0.
void Tavrin::rotor_gauges() {
  if (GetThrusterLevel(th_rotor) > 0.0) {
    SetAnimation(anim_rotor_gauge_left, GetThrusterLevel(th_rotor));
    SetAnimation(anim_rotor_gauge_right, GetThrusterLevel(th_rotor));
  }
}

// Rotor-at-speed indicator: lit at full speed, dark once stopped, unchanged while spooling. At full speed the
// rotor phase advances here as well as in rotor_animation.
void Tavrin::rotor_at_speed_indicator() {
  if (engine_state == 1.0 && rotor_speed == kRotorFullSpeed) {
    if (rotor_phase > 1.0) rotor_phase = 0.0;
    rotor_phase += rotor_speed;
    SetAnimation(anim_rotor_at_speed, 1.0);
  }
  if (engine_state == 0.0 && rotor_speed == 0.0) {
    if (rotor_phase > 0.0) rotor_phase = 0.0;
    rotor_phase += rotor_speed;
    SetAnimation(anim_rotor_at_speed, rotor_phase);
  }
}

// Navigation-mode indicators: each mode is asked twice, once to light and once to clear its indicator.
void Tavrin::navmode_indicators() {
  if (GetNavmodeState(NAVMODE_KILLROT)) SetAnimation(anim_navmode_killrot, 1.0);
  if (!GetNavmodeState(NAVMODE_KILLROT)) SetAnimation(anim_navmode_killrot, 0.0);
  if (GetNavmodeState(NAVMODE_HOLDALT)) SetAnimation(anim_navmode_holdalt, 1.0);
  if (!GetNavmodeState(NAVMODE_HOLDALT)) SetAnimation(anim_navmode_holdalt, 0.0);
  if (GetNavmodeState(NAVMODE_HLEVEL)) SetAnimation(anim_navmode_hlevel, 1.0);
  if (!GetNavmodeState(NAVMODE_HLEVEL)) SetAnimation(anim_navmode_hlevel, 0.0);
}

// Pitch needle, compass and wheels. The compass shows the focus vessel's heading, which need not be this vessel's; if
// the host reports none, the last heading stays.
void Tavrin::pitch_compass_wheels(double airspeed_sample) {
  double s = (GetPitch() + 1.0) * 0.5;
  if (s > 1.0) {
    s = 1.0;
  } else if (s < 0.0) {
    s = 0.0;
  }
  SetAnimation(anim_pitch_needle, s);

  oapiGetFocusHeading(&focus_heading);
  SetAnimation(anim_compass, focus_heading / kCompassScale + kCompassOffset);

  // the phase advances in flight too; the wheels are only set while on the ground
  if (wheel_phase > 1.0) wheel_phase = 0.0;
  if (airspeed_sample > 0.0) {
    wheel_phase += (airspeed_sample > kWheelSpeedCap ? kWheelSpeedCap : airspeed_sample) / kWheelSpeedPerTurn;
    if (GroundContact()) SetAnimation(anim_wheels, wheel_phase);
  }
}

// Rotor phase, after the spool: with the engine off and the rotor stopped the blades stand where
// they are.
void Tavrin::rotor_animation() {
  if (engine_state == 1.0) {
    if (rotor_phase > 1.0) rotor_phase = 0.0;
    rotor_phase += rotor_speed;
    SetAnimation(anim_rotor, rotor_phase);
  }
  if (engine_state == 0.0 && rotor_speed > 0.0) {
    if (rotor_phase > 1.0) rotor_phase = 0.0;
    rotor_phase += rotor_speed;
    SetAnimation(anim_rotor, rotor_phase);
  }
}

// Altimeter: each count follows the altitude by at most one turn per step, so after a fast
// change (or a start high up) the needle's state lies outside 0..1 until the count catches up.
// The states passed are those from before the counts moved.
void Tavrin::altimeter() {
  const double h = GetAltitude() / 10.0;
  const double fine = h * 0.01 - altimeter_fine_count;
  if (fine >= 1.0) altimeter_fine_count += 1.0;
  if (fine <= 0.0) {
    altimeter_fine_count -= 1.0;
    if (altimeter_fine_count < 0.0) altimeter_fine_count = 0.0;
  }
  const double coarse = h * 0.001 - altimeter_coarse_count;
  if (coarse >= 1.0) altimeter_coarse_count += 1.0;
  if (coarse <= 0.0) {
    altimeter_coarse_count -= 1.0;
    if (altimeter_coarse_count < 0.0) altimeter_coarse_count = 0.0;
  }
  SetAnimation(anim_altimeter_fine, fine);
  SetAnimation(anim_altimeter_coarse, coarse);
}

// The clock counts steps scaled by the time acceleration, not simulated time.
void Tavrin::clock() {
  clock_seconds = oapiGetTimeAcceleration() * kClockRate + clock_seconds;
  if (clock_seconds < 0.0) {
    clock_seconds = 0.0;
  } else if (clock_seconds >= 1.0) {
    clock_seconds = 0.0;
    clock_minutes += kClockCarry;
  }
  SetAnimation(anim_clock_seconds, clock_seconds);
  if (clock_minutes < 0.0) {
    clock_minutes = 0.0;
  } else if (clock_minutes >= 1.0) {
    clock_minutes = 0.0;
    clock_hours += kClockCarry;
  }
  SetAnimation(anim_clock_minutes, clock_minutes);
  if (clock_hours < 0.0) {
    clock_hours = 0.0;
  } else if (clock_hours >= 1.0) {
    clock_hours = 0.0;
  }
  SetAnimation(anim_clock_hours, clock_hours);
}

// Attitude ball and airspeed needle: the ball spans +-3 rad on both axes; the airspeed needle reads the host anew.
void Tavrin::attitude_and_airspeed_gauges() {
  SetAnimation(anim_attitude_pitch, clamp01((GetPitch() + 3.0) / 6.0));
  SetAnimation(anim_attitude_bank, clamp01((GetBank() + 3.0) / 6.0));
  double kmh = GetAirspeed() * kKmhPerMs;
  if (kmh > kAirspeedFullScale) kmh = kAirspeedFullScale;
  double s = (kAirspeedFullScale - kmh) / kAirspeedFullScale;
  if (s > 1.0) s = 1.0;
  SetAnimation(anim_airspeed, s);
}
