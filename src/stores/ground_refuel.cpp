// Ground refuelling: request command and refuelling section.
#include "vessel/tavrin.h"

int Tavrin::refuel_command() { return 1; }
void Tavrin::ground_refuelling() {}
