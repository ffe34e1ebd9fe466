// The vessel's nineteen animations and their twenty-three components.
//
// The host keeps the address of every component record for as long as the vessel exists. All
// records but one never change, so they are built once per loaded module (each function-local
// static has its own built flag) and every vessel of the module adds the same records. The
// attitude ball's pitch record is the exception: each vessel holds its own in
// attitude_pitch_rotation.
#include "vessel/tavrin.h"

namespace {

const UINT kBody = 0;                         // body mesh index, every build
const UINT kCockpit = build::kCockpitMesh;    // cockpit mesh index of the build
const double kDegree = 3.14159265358979 / 180.0;   // [rad/deg]

// Angles are given in degrees; the product is formed in double precision and stored in the
// record's single-precision angle.
float rad(double degrees) { return static_cast<float>(degrees * kDegree); }

const VECTOR3 kXAxis = {{1, 0, 0}};
const VECTOR3 kZAxis = {{0, 0, 1}};
const VECTOR3 kYAxis = {{0, 1, 0}};
const VECTOR3 kPushBack = {{0, 0, -0.002}};   // indicator press [m]

// Group lists, one per component. The numbers are fixed by the mesh files.
UINT wheel_left_groups[] = {141};
UINT wheel_right_groups[] = {142};
UINT tail_wheel_groups[] = {66};
UINT main_rotor_groups[] = {175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187,
                            188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199};
UINT tail_rotor_groups[] = {213, 214, 215, 216, 217};
UINT elevator_groups[] = {200, 201};
UINT elevator_tab_groups[] = {209};
UINT rotor_gauge_left_groups[] = {146};
UINT rotor_gauge_right_groups[] = {147};
UINT rotor_at_speed_groups[] = {129, 130, 131, 132, 133};
UINT killrot_groups[] = {152, 153, 154, 155, 156, 157};
UINT holdalt_groups[] = {158, 159, 160, 161, 162, 163};
UINT hlevel_groups[] = {164, 165, 166, 167, 168, 169};
UINT pitch_needle_groups[] = {181};
UINT altimeter_fine_groups[] = {141};
UINT altimeter_coarse_groups[] = {142};
UINT compass_groups[] = {151};
UINT attitude_pitch_groups[] = {144};
UINT attitude_bank_groups[] = {145};
UINT clock_seconds_groups[] = {143};
UINT clock_minutes_groups[] = {138};
UINT clock_hours_groups[] = {139};
UINT airspeed_groups[] = {149};

template <size_t N>
UINT count(const UINT (&)[N]) {
  return static_cast<UINT>(N);
}

const VECTOR3 kAltimeterPivot = {{0.3197565, -0.1322107, -0.429454}};       // [m]
const VECTOR3 kAttitudeBallCentre = {{0.2455672, -0.06110293, -0.418799}};  // [m]
const VECTOR3 kClockPivot = {{-0.3104745, -0.04927659, -0.4356258}};        // [m]

}  // namespace

void Tavrin::DefineAnimations() {
  // 1: the two forward wheels and the tail wheel, one full roll
  anim_wheels = CreateAnimation(0.0);
  static MGROUP_ROTATE wheel_left(kBody, wheel_left_groups, count(wheel_left_groups), _V(-0.8, -1.85, 2.11),
                                  kXAxis, rad(360));
  static MGROUP_ROTATE wheel_right(kBody, wheel_right_groups, count(wheel_right_groups), _V(0.8, -1.85, 2.11),
                                   kXAxis, rad(360));
  static MGROUP_ROTATE tail_wheel(kBody, tail_wheel_groups, count(tail_wheel_groups), _V(0, -1.2, -6.35), kXAxis,
                                  rad(360));
  AddAnimationComponent(anim_wheels, 0.0, 1.0, &wheel_left);
  AddAnimationComponent(anim_wheels, 0.0, 1.0, &wheel_right);
  AddAnimationComponent(anim_wheels, 0.0, 1.0, &tail_wheel);

  // 2: main rotor about its hub, tail rotor about the lateral axis; one turn each
  anim_rotor = CreateAnimation(0.0);
  static MGROUP_ROTATE main_rotor(kBody, main_rotor_groups, count(main_rotor_groups), _V(0, 0.76, 1.299), kYAxis,
                                  rad(360));
  static MGROUP_ROTATE tail_rotor(kBody, tail_rotor_groups, count(tail_rotor_groups), _V(-0.34, 1.13, -5.99),
                                  kXAxis, rad(360));
  AddAnimationComponent(anim_rotor, 0.0, 1.0, &main_rotor);
  AddAnimationComponent(anim_rotor, 0.0, 1.0, &tail_rotor);

  // 3: the tail surfaces, neutral at 0.5; the host moves them with the elevator
  anim_elevator = CreateAnimation(0.5);
  static MGROUP_ROTATE elevator(kBody, elevator_groups, count(elevator_groups), _V(0, -0.42, -5.71), kXAxis,
                                rad(25));
  static MGROUP_ROTATE elevator_tab(kBody, elevator_tab_groups, count(elevator_tab_groups), _V(0, -0.4, -5.5),
                                    kXAxis, rad(22));
  AddAnimationComponent(anim_elevator, 0.0, 1.0, &elevator);
  AddAnimationComponent(anim_elevator, 0.0, 1.0, &elevator_tab);

  // 4, 5: the two rotor thrust needles, sweeping in opposite senses
  anim_rotor_gauge_left = CreateAnimation(0.0);
  static MGROUP_ROTATE rotor_gauge_left(kCockpit, rotor_gauge_left_groups, count(rotor_gauge_left_groups),
                                        _V(-0.336908, -0.1268534, -0.4351586), kZAxis, rad(80));
  AddAnimationComponent(anim_rotor_gauge_left, 0.0, 1.0, &rotor_gauge_left);
  anim_rotor_gauge_right = CreateAnimation(0.0);
  static MGROUP_ROTATE rotor_gauge_right(kCockpit, rotor_gauge_right_groups, count(rotor_gauge_right_groups),
                                         _V(-0.2856701, -0.1270358, -0.4351586), kZAxis, rad(-80));
  AddAnimationComponent(anim_rotor_gauge_right, 0.0, 1.0, &rotor_gauge_right);

  // 6 to 9: indicators pressed 2 mm in
  anim_rotor_at_speed = CreateAnimation(0.0);
  static MGROUP_TRANSLATE rotor_at_speed(kCockpit, rotor_at_speed_groups, count(rotor_at_speed_groups), kPushBack);
  AddAnimationComponent(anim_rotor_at_speed, 0.0, 1.0, &rotor_at_speed);
  anim_navmode_killrot = CreateAnimation(0.0);
  static MGROUP_TRANSLATE killrot(kCockpit, killrot_groups, count(killrot_groups), kPushBack);
  AddAnimationComponent(anim_navmode_killrot, 0.0, 1.0, &killrot);
  anim_navmode_holdalt = CreateAnimation(0.0);
  static MGROUP_TRANSLATE holdalt(kCockpit, holdalt_groups, count(holdalt_groups), kPushBack);
  AddAnimationComponent(anim_navmode_holdalt, 0.0, 1.0, &holdalt);
  anim_navmode_hlevel = CreateAnimation(0.0);
  static MGROUP_TRANSLATE hlevel(kCockpit, hlevel_groups, count(hlevel_groups), kPushBack);
  AddAnimationComponent(anim_navmode_hlevel, 0.0, 1.0, &hlevel);

  // 10: pitch needle, centred at 0.5
  anim_pitch_needle = CreateAnimation(0.5);
  static MGROUP_ROTATE pitch_needle(kCockpit, pitch_needle_groups, count(pitch_needle_groups),
                                    _V(0.1776134, 0.08121542, -0.429029), kZAxis, rad(build::kPitchNeedleSweep));
  AddAnimationComponent(anim_pitch_needle, 0.0, 1.0, &pitch_needle);

  // 11, 12: altimeter needles on one pivot, one turn per 1000 m and per 10000 m
  anim_altimeter_fine = CreateAnimation(0.0);
  static MGROUP_ROTATE altimeter_fine(kCockpit, altimeter_fine_groups, count(altimeter_fine_groups),
                                      kAltimeterPivot, kZAxis, rad(-360));
  AddAnimationComponent(anim_altimeter_fine, 0.0, 1.0, &altimeter_fine);
  anim_altimeter_coarse = CreateAnimation(0.0);
  static MGROUP_ROTATE altimeter_coarse(kCockpit, altimeter_coarse_groups, count(altimeter_coarse_groups),
                                        kAltimeterPivot, kZAxis, rad(-360));
  AddAnimationComponent(anim_altimeter_coarse, 0.0, 1.0, &altimeter_coarse);

  // 13: heading dial
  anim_compass = CreateAnimation(0.0);
  static MGROUP_ROTATE compass(kCockpit, compass_groups, count(compass_groups),
                               _V(0.246866, -0.1334656, -0.427275), kZAxis, rad(360));
  AddAnimationComponent(anim_compass, 0.0, 1.0, &compass);

  // 14, 15: the attitude ball. The bank component goes in first, and the pitch component is its
  // child, so the ball's pitch axis turns with the bank.
  anim_attitude_pitch = CreateAnimation(0.5);
  anim_attitude_bank = CreateAnimation(0.5);
  static MGROUP_ROTATE attitude_bank(kCockpit, attitude_bank_groups, count(attitude_bank_groups),
                                     kAttitudeBallCentre, kZAxis, rad(-360));
  ANIMATIONCOMPONENT_HANDLE bank = AddAnimationComponent(anim_attitude_bank, 0.0, 1.0, &attitude_bank);
  attitude_pitch_rotation.emplace(kCockpit, attitude_pitch_groups, count(attitude_pitch_groups),
                                  kAttitudeBallCentre, kXAxis, rad(-360));
  AddAnimationComponent(anim_attitude_pitch, 0.0, 1.0, &*attitude_pitch_rotation, bank);

  // 16 to 18: the three clock hands on one pivot
  anim_clock_seconds = CreateAnimation(0.0);
  static MGROUP_ROTATE clock_seconds_hand(kCockpit, clock_seconds_groups, count(clock_seconds_groups), kClockPivot,
                                          kZAxis, rad(-360));
  AddAnimationComponent(anim_clock_seconds, 0.0, 1.0, &clock_seconds_hand);
  anim_clock_minutes = CreateAnimation(0.0);
  static MGROUP_ROTATE clock_minutes_hand(kCockpit, clock_minutes_groups, count(clock_minutes_groups), kClockPivot,
                                          kZAxis, rad(-360));
  AddAnimationComponent(anim_clock_minutes, 0.0, 1.0, &clock_minutes_hand);
  anim_clock_hours = CreateAnimation(0.0);
  static MGROUP_ROTATE clock_hours_hand(kCockpit, clock_hours_groups, count(clock_hours_groups), kClockPivot,
                                        kZAxis, rad(-360));
  AddAnimationComponent(anim_clock_hours, 0.0, 1.0, &clock_hours_hand);

  // 19: airspeed needle, 600 km/h full scale
  anim_airspeed = CreateAnimation(0.0);
  static MGROUP_ROTATE airspeed(kCockpit, airspeed_groups, count(airspeed_groups),
                                _V(0.3186386, -0.06119732, -0.4299405), kZAxis, rad(360));
  AddAnimationComponent(anim_airspeed, 0.0, 1.0, &airspeed);
}
