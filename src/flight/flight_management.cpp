// Flight management sections of the time step.
#include "vessel/tavrin.h"

void Tavrin::cap_time_acceleration() {}
void Tavrin::attitude_authority() {}
double Tavrin::flight_envelope() { return GetAirspeed(); }
void Tavrin::rotor_spool() {}
void Tavrin::rotor_idle_level() {}
