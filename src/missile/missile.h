// The weapons pod's missile: a light body with a solid motor along +z that lights on the
// missile's first step, burns until its propellant is gone, and leaves a passive body.
#pragma once

#include "host/orbiter_api.h"

// Final, and deleted only through its own type (ovcExit): the simulator's vessel classes have no
// virtual destructor.
class Missile final : public VESSEL2 {
 public:
  Missile(OBJHANDLE hVessel, int flightmodel);

  void clbkSetClassCaps(FILEHANDLE cfg) override;
  void clbkPreStep(double simt, double simdt, double mjd) override;

 private:
  THRUSTER_HANDLE motor_ = nullptr;
  bool lit_ = false;         // the motor was lit on the first step
  bool burnt_out_ = false;   // its propellant is gone and its level set back to zero
};
