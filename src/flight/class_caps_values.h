// Named values of the vessel's physical set-up that other sections repeat.
#pragma once

namespace caps {

const double kSize = 8.0;                 // mean radius [m]
const double kEmptyMass = 15000.0;        // [kg]
const double kCwForward = 0.3;            // drag coefficient, flow along +z
const double kCwBackward = 0.3;           // along -z
const double kCwLateral = 2.0;            // along x
const double kCwVertical = 1.4;           // along y
const double kMomentScale = 0.00005;      // pitch and bank moment scale
const double kTrimScale = 0.05;
const double kChord = 20.0;               // both airfoils [m]
const double kMainPropellant = 33000.0;   // [kg]
const double kDropTankPropellant = 20000.0;  // each [kg]
const double kFull = -1.0;                // a resource created full
const double kIsp = 50000.0;              // vacuum specific impulse, every thruster [m/s]
const double kPressureRef = 101400.0;     // [Pa]
const double kAttitudeThrust = 99000.0;   // each attitude thruster [N]

const double kBeaconSize = 0.19;          // [m]
const double kBeaconFalloff = 0.6;
const double kBeaconPeriod = 1.13;        // [s]
const double kBeaconDuration = 0.05;      // [s]
const double kBeaconTimeOffset = 0.6;     // [s]

}  // namespace caps
