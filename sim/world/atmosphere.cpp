#include "sim/world/atmosphere.h"

#include <cmath>

namespace sim {
namespace {

const double kR = 287.05287;          // specific gas constant of dry air [J/(kg K)]
const double kGamma = 1.4;            // ratio of specific heats
const double kG0 = 9.80665;           // standard gravity [m/s^2]
const double kEarthRadius = 6356766.0; // radius for geopotential altitude [m]

struct Layer {
  double base;    // geopotential altitude of the layer's base [m]
  double lapse;   // temperature gradient [K/m]
  double t_base;  // [K]
  double p_base;  // [Pa]
};

// Base values follow from 288.15 K and 101325 Pa at sea level and the lapse rates; they are
// written out so a lookup costs no more than one pow or exp.
const Layer kLayers[] = {
    {0.0, -0.0065, 288.15, 101325.0},
    {11000.0, 0.0, 216.65, 22632.06},
    {20000.0, 0.001, 216.65, 5474.889},
    {32000.0, 0.0028, 228.65, 868.0187},
    {47000.0, 0.0, 270.65, 110.9063},
    {51000.0, -0.0028, 270.65, 66.93887},
    {71000.0, -0.002, 214.65, 3.956420},
};
const int kLayerCount = sizeof(kLayers) / sizeof(kLayers[0]);

double geopotential(double z) { return kEarthRadius * z / (kEarthRadius + z); }

AirState at_geopotential(double h) {
  int i = kLayerCount - 1;
  while (i > 0 && h < kLayers[i].base) --i;
  const Layer &l = kLayers[i];
  const double dh = h - l.base;
  AirState a;
  a.temperature = l.t_base + l.lapse * dh;
  if (l.lapse == 0.0)
    a.pressure = l.p_base * std::exp(-kG0 * dh / (kR * l.t_base));
  else
    a.pressure = l.p_base * std::pow(l.t_base / a.temperature, kG0 / (kR * l.lapse));
  a.density = a.pressure / (kR * a.temperature);
  a.speed_of_sound = std::sqrt(kGamma * kR * a.temperature);
  return a;
}

}  // namespace

AirState atmosphere(double altitude) {
  if (!(altitude < kAtmosphereTop)) {   // also NaN: no air
    static const AirState top = [] {
      AirState a = at_geopotential(geopotential(kAtmosphereTop));
      a.density = 0.0;
      a.pressure = 0.0;
      return a;
    }();
    return top;
  }
  const double kLowest = -5000.0;  // deepest altitude the lowest layer is extended to [m]
  return at_geopotential(geopotential(altitude < kLowest ? kLowest : altitude));
}

}  // namespace sim
