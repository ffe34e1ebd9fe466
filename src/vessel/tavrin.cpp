#include "vessel/tavrin.h"

Tavrin::Tavrin(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
  load_meshes();
  DefineAnimations();
}

// Stores leave before the simulator moves the bodies: a vessel created now is placed from this
// step's state, while one created after the integration would start from the state before it,
// far behind the helicopter and without the attitude and spin it was given.
void Tavrin::clbkPreStep(double, double, double) { store_release_sections(); }

// The sections run in this fixed order every step. Every rate in them is an amount per call:
// the time arguments are not used.
void Tavrin::clbkPostStep(double, double, double) {
  cap_time_acceleration();
  attitude_authority();
  cap_time_acceleration();
  const double airspeed_sample = flight_envelope();
  rotor_gauges();
  rotor_at_speed_indicator();
  navmode_indicators();
  pitch_compass_wheels(airspeed_sample);
  rotor_spool();
  rotor_animation();
  rotor_idle_level();
  engine_sound();
  store_sections();
  camera_tilt();
  altimeter();
  clock();
  attitude_and_airspeed_gauges();
}
