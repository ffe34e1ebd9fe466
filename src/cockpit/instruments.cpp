// Per-step drive of the rotors, wheels and cockpit instruments.
#include "vessel/tavrin.h"

void Tavrin::rotor_gauges() {}
void Tavrin::rotor_at_speed_indicator() {}
void Tavrin::navmode_indicators() {}
void Tavrin::pitch_compass_wheels(double) {}
void Tavrin::rotor_animation() {}
void Tavrin::altimeter() {}
void Tavrin::clock() {}
void Tavrin::attitude_and_airspeed_gauges() {}
