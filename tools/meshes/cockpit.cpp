// The cockpit: the instrument panel facing the pilot (who sits at lower z), its dials and
// needles on the pivots the module's animations turn them about, the indicator lamps and
// buttons, the two displays and the head-up display's glass.
#include "tools/meshes/meshes.h"

namespace meshes {
namespace {

const size_t kGroups = 184;               // the head-up display is group 183

// fixed by the animations and the virtual cockpit
const size_t kRotorAtSpeed = 129;         // 129 .. 133
const size_t kMfdLeft = 135, kMfdRight = 136;
const size_t kClockMinutes = 138, kClockHours = 139;
const size_t kAltimeterFine = 141, kAltimeterCoarse = 142;
const size_t kClockSeconds = 143;
const size_t kAttitudePitch = 144, kAttitudeBank = 145;
const size_t kRotorGaugeLeft = 146, kRotorGaugeRight = 147;
const size_t kAirspeed = 149;
const size_t kCompass = 151;
const size_t kKillrot = 152, kHoldalt = 158, kHlevel = 164;   // six groups each
const size_t kPitchNeedle = 181;
const size_t kHud = 183;

// ours
const size_t kBoard = 0, kCoaming = 1, kDials = 2, kTub = 3, kSeat = 4, kHudFrame = 5, kSky = 6, kLubber = 7;

// pivots [m], in this mesh's frame
const V3 kRotorGaugePivot[2] = {{-0.336908, -0.1268534, -0.4351586}, {-0.2856701, -0.1270358, -0.4351586}};
const V3 kPitchPivot = {0.1776134, 0.08121542, -0.429029};
const V3 kAltimeterPivot = {0.3197565, -0.1322107, -0.429454};
const V3 kCompassPivot = {0.246866, -0.1334656, -0.427275};
const V3 kBallCentre = {0.2455672, -0.06110293, -0.418799};
const V3 kClockPivot = {-0.3104745, -0.04927659, -0.4356258};
const V3 kAirspeedPivot = {0.3186386, -0.06119732, -0.4299405};

const double kBoardZ = -0.415;            // the panel's face [m]
const double kDialDepth = 0.003;          // dial faces lie this far behind their needles [m]
const double kBallRadius = 0.028;         // [m]
const double kHudZ = -0.38;               // on the line from the eye to the display's centre [m]

V3 behind(V3 pivot) { return pivot + V3{0, 0, kDialDepth}; }

struct Paint {
  int board, dial, needle, lamp, button, screen, glass, sky, ground, cabin;
};

void instruments(sim::mesh::Mesh &m, const Paint &p) {
  Group &dials = group(m, kDials, p.dial, "dials");
  for (const V3 &c : kRotorGaugePivot) disc(dials, behind(c), 0.023, 16);
  disc(dials, behind(kPitchPivot), 0.03, 16);
  disc(dials, behind(kAltimeterPivot), 0.032, 16);
  disc(dials, behind(kCompassPivot), 0.03, 16);
  disc(dials, behind(kClockPivot), 0.03, 16);
  disc(dials, behind(kAirspeedPivot), 0.027, 16);
  disc(dials, {kBallCentre.x, kBallCentre.y, kBoardZ - 0.0005}, 0.036, 16);

  needle(group(m, kRotorGaugeLeft, p.needle, "rotor gauge left"), kRotorGaugePivot[0], 0.019, 0.004);
  needle(group(m, kRotorGaugeRight, p.needle, "rotor gauge right"), kRotorGaugePivot[1], 0.019, 0.004);
  needle(group(m, kPitchNeedle, p.needle, "pitch needle"), kPitchPivot, 0.026, 0.004);
  needle(group(m, kAltimeterFine, p.needle, "altimeter 1000 m"), kAltimeterPivot, 0.028, 0.003);
  needle(group(m, kAltimeterCoarse, p.needle, "altimeter 10000 m"), kAltimeterPivot, 0.018, 0.006);
  needle(group(m, kClockSeconds, p.needle, "clock seconds"), kClockPivot, 0.027, 0.002);
  needle(group(m, kClockMinutes, p.needle, "clock minutes"), kClockPivot, 0.025, 0.004);
  needle(group(m, kClockHours, p.needle, "clock hours"), kClockPivot, 0.017, 0.006);
  needle(group(m, kAirspeed, p.needle, "airspeed"), kAirspeedPivot, 0.023, 0.004);

  // heading card: a disc with a marker at its north edge, under a fixed lubber mark
  Group &card = group(m, kCompass, p.needle, "compass card");
  disc(card, kCompassPivot, 0.024, 12);
  needle(card, kCompassPivot + V3{0, 0.022, 0}, 0.007, 0.008);
  needle(group(m, kLubber, p.lamp, "lubber mark"), kCompassPivot + V3{0, 0.031, -0.001}, 0.004, 0.004, 180);

  // attitude ball: a sky sphere inside, the ground half that pitches, and a bank pointer that
  // stands at the top when the ball is centred (its animation rests half-way round)
  sphere(group(m, kSky, p.sky, "attitude sky"), kBallCentre, kBallRadius * 0.98, 8, 12);
  sphere(group(m, kAttitudePitch, p.ground, "attitude ball"), kBallCentre, kBallRadius, 8, 12, true);
  Group &bank = group(m, kAttitudeBank, p.needle, "bank ring");
  const V3 front = kBallCentre - V3{0, 0, kBallRadius + 0.001};
  ring(bank, front, kBallRadius + 0.001, kBallRadius + 0.003, 16);
  needle(bank, front + V3{0, -kBallRadius - 0.001, 0}, 0.007, 0.007);
}

void switches(sim::mesh::Mesh &m, const Paint &p) {
  for (int k = 0; k < 5; ++k)
    panel(group(m, kRotorAtSpeed + k, p.lamp, "rotor at speed"), {-0.355 + 0.0175 * k, -0.2, kBoardZ - 0.001},
          0.012, 0.012);
  const size_t first[3] = {kKillrot, kHoldalt, kHlevel};
  const double column[3] = {-0.15, -0.09, -0.03};
  for (int b = 0; b < 3; ++b)
    for (int cell = 0; cell < 6; ++cell) {
      const V3 c = {column[b] + 0.014 * (cell % 3 - 1), 0.055 + 0.014 * (cell / 3), kBoardZ - 0.001};
      panel(group(m, first[b] + cell, p.button, "navigation mode button"), c, 0.012, 0.012);
    }
  panel(group(m, kMfdLeft, p.screen, "left display"), {-0.135, -0.115, kBoardZ - 0.001}, 0.15, 0.15);
  panel(group(m, kMfdRight, p.screen, "right display"), {0.045, -0.115, kBoardZ - 0.001}, 0.15, 0.15);
}

void cabin(sim::mesh::Mesh &m, const Paint &p) {
  panel(group(m, kBoard, p.board, "instrument panel"), {0, -0.05, kBoardZ}, 0.84, 0.38);
  box(group(m, kCoaming, p.board, "glare shield"), {0, 0.15, -0.47}, {0.43, 0.012, 0.07});
  panel(group(m, kHud, p.glass, "head-up display"), {0, 0.25, kHudZ}, 0.16, 0.13);
  Group &frame = group(m, kHudFrame, p.board, "head-up display frame");
  for (double side : {-1.0, 1.0}) box(frame, {side * 0.085, 0.22, kHudZ}, {0.005, 0.065, 0.005});
  Group &tub = group(m, kTub, p.cabin, "cockpit tub");
  for (double side : {-1.0, 1.0}) box(tub, {side * 0.46, -0.2, -1.0}, {0.015, 0.35, 0.62});
  box(tub, {0, -0.56, -1.0}, {0.46, 0.015, 0.62});
  Group &seat = group(m, kSeat, p.cabin, "seat");
  box(seat, {0, -0.42, -1.25}, {0.22, 0.05, 0.22});
  box(seat, {0, -0.15, -1.5}, {0.22, 0.3, 0.04});
}

}  // namespace

sim::mesh::Mesh cockpit() {
  sim::mesh::Mesh m = empty_mesh(kGroups);
  Paint p;
  p.board = add_material(m, "panel", 0.12, 0.13, 0.13);
  p.dial = add_material(m, "dial", 0.02, 0.02, 0.02);
  p.needle = add_material(m, "needle", 0.95, 0.95, 0.9, 1.0, 0.3);
  p.lamp = add_material(m, "lamp", 0.2, 0.85, 0.25, 1.0, 0.5);
  p.button = add_material(m, "button", 0.9, 0.6, 0.1, 1.0, 0.3);
  p.screen = add_material(m, "screen", 0.05, 0.2, 0.1, 1.0, 0.4);
  p.glass = add_material(m, "combiner", 0.3, 0.9, 0.4, 0.25);
  p.sky = add_material(m, "sky", 0.25, 0.5, 0.9);
  p.ground = add_material(m, "ground", 0.45, 0.3, 0.15);
  p.cabin = add_material(m, "cabin", 0.2, 0.21, 0.2);
  cabin(m, p);
  instruments(m, p);
  switches(m, p);
  return m;
}

}  // namespace meshes
