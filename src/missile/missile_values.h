// The missile's physical values.
#pragma once

namespace missile {

const double kHalfLength = 0.8;          // Size: the body is 1.6 m long [m]
const double kBodyRadius = 0.09;         // [m]
const double kFinTip = 0.16;             // the fins' reach from the axis [m]
const double kFinZ = -0.84;              // the fins' trailing tips, lowest when it stands on its tail [m]
const double kFrontRingZ = 0.6;          // where the body's front ring of contact points sits [m]
const double kEmptyMass = 40.0;          // the body, motor burnt out [kg]
const double kMotorPropellant = 5.0;     // [kg]
const double kMotorThrust = 4000.0;      // [N]
const double kMotorIsp = 2200.0;         // [m/s]; burns 5 kg in 2.75 s at full thrust
const double kCwForward = 0.1, kCwBackward = 0.3, kCwSide = 1.2;   // drag coefficients
const double kCrossSectionSide = 0.28;   // x and y [m^2]
const double kCrossSectionFront = 0.025; // z [m^2]
const double kPmiPitchYaw = 0.21;        // principal moments per unit mass [m^2]
const double kPmiRoll = 0.004;           // [m^2]
const double kRotDragPitchYaw = 0.4;
const double kRotDragRoll = 0.1;

// Contact: soft enough for a 40 kg body to stand steadily at 60 steps a second (its natural
// turn about the long axis, on the fin tips, stays below 60 rad/s); a body without wheels, so the
// same friction every way.
const double kContactStiffness = 1e4;    // per point [N/m]: 1-3 cm under its weight
const double kContactDamping = 400.0;    // per point [N s/m]: about half the critical damping
const double kContactFriction = 0.5;
// The contact points sit this far outside the skin: its springs sink 1-3 cm under its weight, and
// the skin then rests on the ground, not in it.
const double kContactStandOff = 0.04;    // [m]

}  // namespace missile
