// The cockpit: the instrument panel facing the pilot (who sits at lower z), its dials and
// needles on the pivots the module's animations turn them about, the indicator lamps and
// buttons, the two displays and the head-up display's glass; then the fixed parts (dial faces
// and bezels, the displays' keys, caution lamps, switches, the controls, the seat) and the
// side consoles' circuit breakers, as many as fill the groups left over.
#include <stdexcept>
#include <string>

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
const double kBezelWidth = 0.004;         // rim round a dial [m]
const double kKeySize = 0.012;            // display keys, lamps, buttons [m]
const double kMfdSize = 0.15;             // display face [m]
const V3 kMfdCentre[2] = {{-0.135, -0.115, kBoardZ - 0.001}, {0.045, -0.115, kBoardZ - 0.001}};
const int kKeysPerRow = 6;                // above and below each display
const size_t kBreakerRow = 12;            // circuit breakers a row along a console
const size_t kBreakerRows = 3;            // rows a console

V3 behind(V3 pivot) { return pivot + V3{0, 0, kDialDepth}; }

struct Paint {
  int board, dial, needle, lamp, button, screen, glass, sky, ground, cabin, caution, metal;
};

struct Dial {
  const char *name;
  V3 pivot;
  double radius;   // [m]
};
const Dial kDials[] = {{"rotor gauge left", kRotorGaugePivot[0], 0.023},
                       {"rotor gauge right", kRotorGaugePivot[1], 0.023},
                       {"pitch", kPitchPivot, 0.03},
                       {"altimeter", kAltimeterPivot, 0.032},
                       {"compass", kCompassPivot, 0.03},
                       {"clock", kClockPivot, 0.03},
                       {"airspeed", kAirspeedPivot, 0.027}};

// Dial faces behind their needles and a rim round each.
void dials(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  for (const Dial &d : kDials) {
    disc(part(m, free, p.dial, std::string(d.name) + " dial"), behind(d.pivot), d.radius, 16);
    ring(part(m, free, p.board, std::string(d.name) + " bezel"), behind(d.pivot) - V3{0, 0, 0.0005}, d.radius,
         d.radius + kBezelWidth, 16);
  }
  disc(part(m, free, p.dial, "attitude dial"), {kBallCentre.x, kBallCentre.y, kBoardZ - 0.0005}, 0.036, 16);
}

void instruments(sim::mesh::Mesh &m, const Paint &p) {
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

  // attitude ball: a sky sphere inside, the ground half that pitches, and a bank pointer that
  // stands at the top when the ball is centred (its animation rests half-way round)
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
  panel(group(m, kMfdLeft, p.screen, "left display"), kMfdCentre[0], kMfdSize, kMfdSize);
  panel(group(m, kMfdRight, p.screen, "right display"), kMfdCentre[1], kMfdSize, kMfdSize);
}

// The keys round each display, and its frame.
void display_surrounds(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  const double half = kMfdSize / 2, pitch = (kMfdSize - 2 * kKeySize) / (kKeysPerRow - 1);
  for (int d = 0; d < 2; ++d) {
    const V3 c = kMfdCentre[d];
    const std::string which = d == 0 ? "left" : "right";
    for (double row : {1.0, -1.0})
      for (int k = 0; k < kKeysPerRow; ++k)
        panel(part(m, free, p.button, which + " display key"),
              c + V3{-half + kKeySize + k * pitch, row * (half + kKeySize), 0}, kKeySize, kKeySize);
    Group &frame = part(m, free, p.board, which + " display frame");
    const double w = 0.004;
    const V3 front = {0, 0, 0.0005};
    for (double s : {-1.0, 1.0}) {
      panel(frame, c + front + V3{0, s * (half + w / 2), 0}, kMfdSize + 2 * w, w);
      panel(frame, c + front + V3{s * (half + w / 2), 0, 0}, w, kMfdSize);
    }
  }
}

// Caution lamps to the left above the clock, toggle switches between the mode buttons and the
// pitch dial, screws in the panel's corners.
void panel_fittings(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4; ++k)
      panel(part(m, free, p.caution, "caution lamp"), {-0.385 + 0.045 * k, 0.02 + 0.03 * row, kBoardZ - 0.001},
            0.03, 0.015);
  for (int k = 0; k < 6; ++k) {
    Group &g = part(m, free, p.needle, "toggle switch");
    const V3 base = {0.015 + 0.022 * k, 0.1, kBoardZ - 0.002};
    box(g, base, {0.006, 0.006, 0.002});
    bar(g, base, base + V3{0, 0.008, -0.018}, {1, 0, 0}, 0.003, 0.003);
  }
  for (double x : {-0.4, 0.4})
    for (double y : {-0.225, 0.125}) disc(part(m, free, p.needle, "panel screw"), {x, y, kBoardZ - 0.0005}, 0.004, 6);
}

void cabin(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  panel(part(m, free, p.board, "instrument panel"), {0, -0.05, kBoardZ}, 0.84, 0.38);
  box(part(m, free, p.board, "glare shield"), {0, 0.15, -0.47}, {0.43, 0.012, 0.07});
  Group &frame = part(m, free, p.board, "head-up display frame");
  for (double side : {-1.0, 1.0}) box(frame, {side * 0.085, 0.22, kHudZ}, {0.005, 0.065, 0.005});
  sphere(part(m, free, p.sky, "attitude sky"), kBallCentre, kBallRadius * 0.98, 8, 12);
  needle(part(m, free, p.lamp, "lubber mark"), kCompassPivot + V3{0, 0.031, -0.001}, 0.004, 0.004, 180);
  Group &tub = part(m, free, p.cabin, "cockpit tub");
  for (double side : {-1.0, 1.0}) box(tub, {side * 0.46, -0.2, -1.0}, {0.015, 0.35, 0.62});
  box(tub, {0, -0.56, -1.0}, {0.46, 0.015, 0.62});
  box(part(m, free, p.cabin, "seat cushion"), {0, -0.42, -1.25}, {0.22, 0.05, 0.22});
  box(part(m, free, p.cabin, "seat back"), {0, -0.15, -1.5}, {0.22, 0.3, 0.04});
  for (double side : {-1.0, 1.0})
    box(part(m, free, p.cabin, side < 0 ? "console left" : "console right"), {side * 0.37, -0.3, -1.0},
        {0.075, 0.01, 0.5});
}

// Cyclic between the pilot's knees, collective at the left hand, the pedals.
void controls(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  cylinder(part(m, free, p.metal, "cyclic stick"), {0, -0.545, -0.95}, {0, -0.28, -0.9}, 0.012, 6);
  box(part(m, free, p.dial, "cyclic grip"), {0, -0.25, -0.895}, {0.015, 0.03, 0.015});
  cylinder(part(m, free, p.metal, "collective lever"), {-0.3, -0.48, -1.3}, {-0.3, -0.36, -0.95}, 0.012, 6);
  box(part(m, free, p.dial, "collective grip"), {-0.3, -0.35, -0.93}, {0.02, 0.02, 0.04});
  for (double side : {-1.0, 1.0})
    box(part(m, free, p.metal, side < 0 ? "pedal left" : "pedal right"), {side * 0.15, -0.5, -0.55},
        {0.04, 0.06, 0.015});
}

// Rows of circuit breakers along the top of both consoles, one a group, filling every group
// still free.
void circuit_breakers(sim::mesh::Mesh &m, FreeGroups &free, const Paint &p) {
  const size_t n = free.left(), per_console = (n + 1) / 2;
  if (per_console > kBreakerRow * kBreakerRows) throw std::logic_error("more circuit breakers than the consoles hold");
  for (size_t k = 0; k < n; ++k) {
    const double side = k < per_console ? -1.0 : 1.0;
    const size_t at = k < per_console ? k : k - per_console;
    const double x = side * (0.33 + 0.035 * static_cast<double>(at / kBreakerRow));
    const double z = -1.42 + 0.075 * static_cast<double>(at % kBreakerRow);
    cylinder(part(m, free, p.dial, "circuit breaker"), {x, -0.29, z}, {x, -0.275, z}, 0.007, 6);
  }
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
  p.caution = add_material(m, "caution", 0.75, 0.55, 0.1, 1.0, 0.2);
  p.metal = add_material(m, "metal", 0.45, 0.46, 0.47);
  // the animated parts and the displays first, in the groups the module names
  instruments(m, p);
  switches(m, p);
  panel(group(m, kHud, p.glass, "head-up display"), {0, 0.25, kHudZ}, 0.16, 0.13);
  // then the fixed parts, and breakers in what is left
  FreeGroups free(m);
  cabin(m, free, p);
  dials(m, free, p);
  display_surrounds(m, free, p);
  panel_fittings(m, free, p);
  controls(m, free, p);
  circuit_breakers(m, free, p);
  return m;
}

}  // namespace meshes
