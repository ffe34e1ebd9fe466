// Drop tanks: release command and release section.
#include "vessel/tavrin.h"

int Tavrin::tank_release_command() { return 0; }
void Tavrin::drop_tank_release() {}
