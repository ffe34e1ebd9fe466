// The virtual cockpit: camera, head room, and the mesh groups that carry the head-up display and
// the two multifunction displays; and the camera tilt of every step.
#include "vessel/tavrin.h"

namespace {

const double kAoaTiltScale = 5.0;      // angle of attack per metre of tilt [rad/m]
const double kAoaTiltMax = 0.03;       // [m]
const double kBankTiltScale = 10.0;    // [rad/m]
const double kBankTiltMax = 0.05;      // [m]
const double kEyeY = 0.05;             // resting eye point, as in the class set-up [m]
const double kEyeZ = 2.7;              // [m]

const DWORD kHudGroup = 183;
const DWORD kMfdGroup[2] = {135, 136};

// The host keeps these records by address.
const VCHUDSPEC hud = {build::kCockpitMesh, kHudGroup, {{0.0, 0.3, 4.1}}, 1.2};
VCMFDSPEC mfd_left;
VCMFDSPEC mfd_right;
bool mfd_left_filled = false;
bool mfd_right_filled = false;

// Filled on the first entry into the cockpit in the loaded module and reused from then on.
void fill_once(VCMFDSPEC &mfd, bool &filled, DWORD mesh, DWORD group) {
  if (filled) return;
  mfd.nmesh = mesh;
  mfd.ngroup = group;
  filled = true;
}

}  // namespace

bool Tavrin::clbkLoadVC(int) {
  SetCameraOffset(_V(0.0, 1.467, 6.782));
  SetCameraShiftRange(_V(0, 0, 0.1), _V(-0.2, 0, 0), _V(0.2, 0, 0));
  oapiVCRegisterHUD(&hud);
  fill_once(mfd_left, mfd_left_filled, vc_cockpit_mesh(), kMfdGroup[MFD_LEFT]);
  oapiVCRegisterMFD(MFD_LEFT, &mfd_left);
  fill_once(mfd_right, mfd_right_filled, vc_cockpit_mesh(), kMfdGroup[MFD_RIGHT]);
  oapiVCRegisterMFD(MFD_RIGHT, &mfd_right);
  return true;
}

// Camera tilt. It runs in every camera mode, so the offset clbkLoadVC sets holds only until the
// next step; from then on the eye stays within a few centimetres of its resting point.
void Tavrin::camera_tilt() {
  aoa_tilt = GetAOA() / kAoaTiltScale;
  if (aoa_tilt > kAoaTiltMax) {
    aoa_tilt = kAoaTiltMax;
  } else if (aoa_tilt < -kAoaTiltMax) {
    aoa_tilt = -kAoaTiltMax;
  }
  bank_tilt = GetBank() / kBankTiltScale;
  if (bank_tilt > kBankTiltMax) {
    bank_tilt = kBankTiltMax;
  } else if (bank_tilt < -kBankTiltMax) {
    bank_tilt = -kBankTiltMax;
  }
  SetCameraOffset(_V(0.0 - bank_tilt, kEyeY + build::kCameraAoaSign * aoa_tilt, kEyeZ));
}
