// Ground refuelling: request command and refuelling section.
#include "vessel/tavrin.h"

namespace {
const double kMainTankCapacity = 33000.0;   // [kg]
}

// A request is recorded only at rest: the host reports an airspeed of exactly 0 while landed.
// J is consumed in every case.
int Tavrin::refuel_command() {
  if (refuel_request == 0.0 && GetAirspeed() == 0.0) refuel_request = 1.0;
  return 1;
}

// Fills the main (default) resource at once; the airspeed is not tested again.
void Tavrin::ground_refuelling() {
  if (refuel_request == 1.0) {
    SetFuelMass(kMainTankCapacity);
    refuel_request = 0.0;
  }
}
