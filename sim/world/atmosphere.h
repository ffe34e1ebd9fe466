// The standard atmosphere of a spherical Earth as the simulator computes it: seven layers of
// fixed lapse rate over geopotential altitude (6369 km radius) up to 86 km geometric altitude,
// the density from the sea-level number density and the pressure from the density; vacuum above.
#pragma once

namespace sim {

struct AirState {
  double density = 0.0;         // [kg/m^3]
  double pressure = 0.0;        // [Pa]
  double temperature = 0.0;     // [K]
  double speed_of_sound = 0.0;  // [m/s]
};

const double kAtmosphereTop = 86000.0;  // geometric altitude where the layers end [m]

// Air at a geometric altitude above the mean radius. Below the surface the lowest layer is
// extended; at and above the top there is no air (the temperature and speed of sound stay at
// their values at the top, so Mach numbers stay defined).
AirState atmosphere(double altitude);

}  // namespace sim
