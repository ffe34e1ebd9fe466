// Missile stores: fire command and launch section.
#include "vessel/tavrin.h"

int Tavrin::fire_command() { return 1; }
void Tavrin::missile_launch() {}
