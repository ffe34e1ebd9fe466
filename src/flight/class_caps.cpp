// clbkSetClassCaps: the vessel's whole physical model in one sequence of host calls. The rotor is
// a single lift thruster at the origin in the hover group, so the pilot flies it with the host's
// hover control; the legacy wing model is off and all lift comes from the two airfoils.
#include "flight/airfoil_coefficients.h"
#include "flight/class_caps_values.h"
#include "vessel/tavrin.h"

namespace {

// The host keeps the addresses of the beacon records and of their vectors and reads them
// whenever it draws a beacon, so they live as long as the module.
VECTOR3 beacon_right_pos = {{2.05, -0.55, 1.38}};     // [m]
VECTOR3 beacon_right_col = {{0.043, 0.161, 0.992}};   // blue
VECTOR3 beacon_left_pos = {{-2.05, -0.55, 1.38}};     // [m]
VECTOR3 beacon_left_col = {{0.988, 0.133, 0.133}};    // red
BEACONLIGHTSPEC beacon_right;
BEACONLIGHTSPEC beacon_left;

void fill_beacon(BEACONLIGHTSPEC &b, VECTOR3 *pos, VECTOR3 *col) {
  b.shape = BEACONSHAPE_STAR;
  b.pos = pos;
  b.col = col;
  b.size = caps::kBeaconSize;
  b.falloff = caps::kBeaconFalloff;
  b.period = caps::kBeaconPeriod;
  b.duration = caps::kBeaconDuration;
  b.tofs = caps::kBeaconTimeOffset;
  b.active = true;
}

}  // namespace

void Tavrin::clbkSetClassCaps(FILEHANDLE) {
  using namespace caps;

  // physical parameters
  SetSize(kSize);
  SetEmptyMass(kEmptyMass);
  SetCW(kCwForward, kCwBackward, kCwLateral, kCwVertical);
  SetWingAspect(0.0);
  SetWingEffectiveness(0.0);
  SetCrossSections(_V(53.0, 186.9, 25.9));              // [m^2]
  SetRotDrag(_V(3.5, 3.5, 3.5));
  SetPitchMomentScale(kMomentScale);
  SetBankMomentScale(kMomentScale);
  SetPMI(_V(15.5, 22.1, 7.7));                          // [m^2]
  SetTrimScale(kTrimScale);
  SetCameraOffset(_V(0.0, 0.05, 2.7));                  // [m], until the virtual cockpit sets its own
  SetTouchdownPoints(_V(0.0, -2.75, 9.0), _V(-4.0, -1.45, -5.0), _V(4.0, -1.45, -5.0));

  // airfoils and the elevator
  CreateAirfoil(LIFT_VERTICAL, _V(0.0, 0.0, -0.5), airfoil_coeffs_vertical, kChord, 270.0, 2.266);
  CreateAirfoil(LIFT_HORIZONTAL, _V(0.0, 0.0, -4.0), airfoil_coeffs_horizontal, kChord, 50.0, 1.5);
  CreateControlSurface(AIRCTRL_ELEVATOR, 1.5, 0.33, _V(0.0, 0.0, -10.0), AIRCTRL_AXIS_XPOS, anim_elevator);

  // propellant: the first resource is the vessel's default
  PROPELLANT_HANDLE ph_main = CreatePropellantResource(kMainPropellant, kFull, 1.0);
  create_store_propellant();

  // the rotor, alone in the hover group; its limit comes from the engine and the envelope
  th_rotor = CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 0.0, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(&th_rotor, 1, THGROUP_HOVER);

  // attitude pairs: opposite pushes at opposite ends of an axis, a pure rotation
  th_pitchup[0] = CreateThruster(_V(0, 0, 3), _V(0, 1, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_pitchup[1] = CreateThruster(_V(0, 0, -3), _V(0, -1, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_pitchup, 2, THGROUP_ATT_PITCHUP);
  th_pitchdown[0] = CreateThruster(_V(0, 0, -3), _V(0, 1, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_pitchdown[1] = CreateThruster(_V(0, 0, 3), _V(0, -1, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_pitchdown, 2, THGROUP_ATT_PITCHDOWN);
  th_bankleft[0] = CreateThruster(_V(0, -3, 0), _V(1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_bankleft[1] = CreateThruster(_V(0, 3, 0), _V(-1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_bankleft, 2, THGROUP_ATT_BANKLEFT);
  th_bankright[0] = CreateThruster(_V(0, 3, 0), _V(1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_bankright[1] = CreateThruster(_V(0, -3, 0), _V(-1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_bankright, 2, THGROUP_ATT_BANKRIGHT);
  th_yawleft[0] = CreateThruster(_V(0, 0, -3), _V(1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_yawleft[1] = CreateThruster(_V(0, 0, 3), _V(-1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_yawleft, 2, THGROUP_ATT_YAWLEFT);
  th_yawright[0] = CreateThruster(_V(0, 0, 3), _V(1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  th_yawright[1] = CreateThruster(_V(0, 0, -3), _V(-1, 0, 0), kAttitudeThrust, ph_main, kIsp, 0.0, kPressureRef);
  CreateThrusterGroup(th_yawright, 2, THGROUP_ATT_YAWRIGHT);

  // beacons: both flash together
  fill_beacon(beacon_right, &beacon_right_pos, &beacon_right_col);
  AddBeacon(&beacon_right);
  fill_beacon(beacon_left, &beacon_left_pos, &beacon_left_col);
  AddBeacon(&beacon_left);

  // meshes last
  add_mesh_set();
}
