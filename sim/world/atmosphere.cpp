#include "sim/world/atmosphere.h"

#include <cmath>

namespace sim {
namespace {

// The simulator's Earth atmosphere: the 1976 standard in its number-density form, with its
// constants as the simulator writes them. Altitudes in km, temperatures in K.
const double kGeopotentialRadius = 6369.0;     // radius for geopotential altitude [km]
const double kSeaLevelTemperature = 288.15;    // [K]
const double kGMR = 34.163195;                 // hydrostatic constant g0 M / R* [K/km]
const double kSeaLevelNumberDensity = 2.547e19;   // [molecules/cm^3]
const double kMolarMass = 28.96;               // [kg/kmol]
const double kAvogadro = 6.02257e23;           // [1/mol]
const double kBoltzmann = 1.38066e-23;         // [J/K]
const double kGamma = 1.4;                     // ratio of specific heats
// sea-level density from the number density: molecules/cm^3 x g/mol / (1/mol) = g/cm^3, x 1e3 kg/m^3
const double kSeaLevelDensity = kSeaLevelNumberDensity * kMolarMass * 1e3 / kAvogadro;   // [kg/m^3]
// specific gas constant: Avogadro per kmol x Boltzmann / molar mass [J/(kg K)]
const double kGasConstant = kAvogadro * 1e3 * kBoltzmann / kMolarMass;

struct Layer {
  double base;    // geopotential altitude of the layer's base [km]
  double lapse;   // temperature gradient [K/km]
};

const Layer kLayers[] = {
    {0.0, -6.5}, {11.0, 0.0}, {20.0, 1.0}, {32.0, 2.8}, {47.0, 0.0}, {51.0, -2.8}, {71.0, -2.0},
};
const int kLayerCount = sizeof(kLayers) / sizeof(kLayers[0]);

struct LayerBase {
  double temperature;   // [K]
  double pressure;      // ratio to sea level
};

// Pressure ratio and temperature at geopotential `h` within layer `l` from its base values.
LayerBase in_layer(const Layer &l, const LayerBase &b, double h) {
  const double dh = h - l.base;
  const double t = b.temperature + l.lapse * dh;
  const double p = l.lapse == 0.0 ? b.pressure * std::exp(-kGMR * dh / b.temperature)
                                  : b.pressure * std::pow(b.temperature / t, kGMR / l.lapse);
  return {t, p};
}

// Each layer's base values, carried up from sea level so that the layers join exactly.
const LayerBase *layer_bases() {
  static LayerBase bases[kLayerCount];
  static const bool done = [] {
    bases[0] = {kSeaLevelTemperature, 1.0};
    for (int i = 1; i < kLayerCount; ++i) bases[i] = in_layer(kLayers[i - 1], bases[i - 1], kLayers[i].base);
    return true;
  }();
  (void)done;
  return bases;
}

// Air at a geometric altitude above the mean radius [m].
AirState at_altitude(double altitude) {
  const double z = altitude / 1000.0;
  const double h = z * kGeopotentialRadius / (z + kGeopotentialRadius);
  // up from the lowest layer, where nearly every flight is (the caller passes no NaN)
  int i = 0;
  while (i + 1 < kLayerCount && h >= kLayers[i + 1].base) ++i;
  const LayerBase s = in_layer(kLayers[i], layer_bases()[i], h);
  AirState a;
  a.temperature = s.temperature;
  a.density = kSeaLevelDensity * s.pressure * (kSeaLevelTemperature / s.temperature);
  a.pressure = a.density * kGasConstant * s.temperature;
  a.speed_of_sound = std::sqrt(kGamma * kGasConstant * s.temperature);
  return a;
}

}  // namespace

AirState atmosphere(double altitude) {
  if (!(altitude < kAtmosphereTop)) {   // also NaN: no air
    static const AirState top = [] {
      AirState a = at_altitude(kAtmosphereTop);
      a.density = 0.0;
      a.pressure = 0.0;
      return a;
    }();
    return top;
  }
  const double kLowest = -5000.0;  // deepest altitude the lowest layer is extended to [m]
  return at_altitude(altitude < kLowest ? kLowest : altitude);
}

}  // namespace sim
