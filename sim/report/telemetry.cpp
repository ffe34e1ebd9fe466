#include "sim/report/telemetry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "sim/report/event_log.h"
#include "sim/report/number_text.h"
#include "sim/scenario/flight_plan.h"
#include "sim/world/kept_queries.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace report {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDeg = 180.0 / M_PI;
const int kRotorAnimation = 1;   // the module's second animation turns the rotors
const double kHeadingScale = 1e4;   // heading_deg's four decimals
const int64_t kNoKey = kFixedBlank + 1;   // fixed_key never gives it: rounded values stay below 9e15
// Below 1e13 at its places a value's text has at most 13 digits, the point and a sign: with the
// comma, one block of the line's moves. The row's keys mark values from there on wide, for the
// writer off the usual path.
const double kShortKeys = 1e13;
// The longest cell's text: a sign, 16 whole digits, the point and 12 decimals (or a shortest
// number's 24 characters).
const size_t kCellText = 32;
const size_t kShortText = 16;   // a cell's text with its comma fits this but for write_marked's

// A column as the tables below give it; the row's writer reads their decimals as constants.
struct ColumnSpec {
  const char *name, *unit, *meaning;
  int decimals;
  bool large = false;   // 1e8 or more at its places as a rule: its text keeps its upper digits
  bool seldom = false;  // its text seldom changes: kept joined with its seldom neighbours'
};
Column column_of(const ColumnSpec &c) { return {c.name, c.unit, c.meaning, c.decimals}; }
const int kPropellantDecimals = 3, kAnimationDecimals = 6;

// Frames: "global" is the planet-centred, non-rotating frame (y along the polar axis, x and z
// in the equator); "vessel" is the vessel's own (x right, y up, z forward).
constexpr ColumnSpec kFixedColumns[] = {
    {"t_s", "s", "simulated time, rounded to the microsecond as in events.jsonl and tracks.csv", 6, true},
    {"frame", "", "frame number, 0 before the first step", 0},
    {"time_accel", "", "time acceleration", 3},
    {"pos_x_m", "m", "position, global frame", 3, true},
    {"pos_y_m", "m", "position, global frame (polar axis)", 3, true},
    {"pos_z_m", "m", "position, global frame", 3, true},
    {"lng_deg", "deg", "longitude", 8, true},
    {"lat_deg", "deg", "latitude", 8, true},
    {"alt_m", "m", "altitude above the mean radius", 3},
    {"east_m", "m", "east of the start point, along the surface at the start's latitude", 3},
    {"north_m", "m", "north of the start point, along the surface", 3},
    {"vel_x_mps", "m/s", "velocity, global frame", 4},
    {"vel_y_mps", "m/s", "velocity, global frame", 4},
    {"vel_z_mps", "m/s", "velocity, global frame", 4},
    {"vspeed_mps", "m/s", "vertical speed, + up; 0 when landed", 4},
    {"airspeed_mps", "m/s", "speed through the air", 4},
    {"aoa_deg", "deg", "angle of attack; 0 without airflow", 4},
    {"pitch_deg", "deg", "pitch against the local horizon, + nose up", 4},
    {"bank_deg", "deg", "bank against the local horizon", 4},
    {"heading_deg", "deg", "heading of the nose, [0, 360), 0 north, 90 east", 4},
    {"mass_kg", "kg", "empty mass plus all propellant", 3}};
constexpr ColumnSpec kTailColumns[] = {
    {"rotor_level", "", "hover (rotor) thrust level 0..1; blank without a hover thruster", 6},
    {"rotor_max_n", "N", "hover thruster's maximum thrust; 0 with the engine off or outside the envelope", 2},
    {"rotor_turn", "", "rotor animation advance in the step (turns); blank in a step where it wraps", 6},
    {"cw_zpos", "", "drag coefficient, forward", 4, false, true},
    {"cw_zneg", "", "drag coefficient, backward", 4, false, true},
    {"cw_x", "", "drag coefficient, lateral", 4, false, true},
    {"cw_y", "", "drag coefficient, vertical", 4, false, true},
    {"ground_contact", "", "1 while a touchdown point touches the ground or the vessel is landed", 0, false, true},
    {"landed", "", "1 while landed (at rest, held still by the host)", 0, false, true},
    {"nav_killrot", "", "1 while kill rotation is on", 0, false, true},
    {"nav_hlevel", "", "1 while level horizon is on", 0, false, true},
    {"nav_holdalt", "", "1 while hold altitude is on", 0, false, true}};
// The module's animations in the order it creates them.
const char *const kAnimationNames[kAnimationColumns] = {
    "wheels", "rotor", "elevator", "rotor_gauge_left", "rotor_gauge_right", "rotor_at_speed", "navmode_killrot",
    "navmode_holdalt", "navmode_hlevel", "pitch_needle", "altimeter_fine", "altimeter_coarse", "compass",
    "attitude_pitch", "attitude_bank", "clock_seconds", "clock_minutes", "clock_hours", "airspeed"};
constexpr ColumnSpec kCameraSoundColumns[] = {
    {"camera_x_m", "m", "camera offset, vessel frame", 4, false, true},
    {"camera_y_m", "m", "camera offset, vessel frame", 4, false, true},
    {"camera_z_m", "m", "camera offset, vessel frame", 4, false, true},
    {"camera_internal", "", "1 in the cockpit view", 0, false, true},
    {"snd_start", "", "1 while the engine start sound plays", 0, false, true},
    {"snd_engine", "", "1 while the engine loop plays", 0, false, true},
    {"snd_engine2", "", "1 while the second engine loop plays", 0, false, true},
    {"snd_frequency_hz", "Hz", "engine loop's playback frequency", 0, false, true},
    {"snd_volume", "", "engine loop's volume 0..255", 0, false, true}};

// A column's places as a type, for the row's writer: the K-th column of each table, a
// propellant's, an animation's.
template <int D, bool kLarge = false, int kRun = -1>
struct Places {
  static constexpr int value = D;
  static constexpr bool large = kLarge;
  static constexpr int run = kRun;   // the seldom run it belongs to, or -1
};
// The seldom columns of a table, which must follow one another: [first, end).
template <size_t N>
constexpr size_t first_seldom(const ColumnSpec (&table)[N]) {
  size_t k = 0;
  while (k < N && !table[k].seldom) ++k;
  return k;
}
template <size_t N>
constexpr size_t end_seldom(const ColumnSpec (&table)[N]) {
  size_t k = first_seldom(table);
  while (k < N && table[k].seldom) ++k;
  return k;
}
template <size_t N>
constexpr bool seldom_in_one_run(const ColumnSpec (&table)[N]) {
  for (size_t k = end_seldom(table); k < N; ++k)
    if (table[k].seldom) return false;
  return true;
}
static_assert(first_seldom(kFixedColumns) == std::size(kFixedColumns), "the fixed columns have no seldom run");
static_assert(seldom_in_one_run(kTailColumns) && seldom_in_one_run(kCameraSoundColumns),
              "a table's seldom columns follow one another");
const int kTailRun = 0, kCameraSoundRun = 1;
template <int K>
constexpr Places<kFixedColumns[K].decimals, kFixedColumns[K].large> kFixed{};
template <int K>
constexpr Places<kTailColumns[K].decimals, false, kTailColumns[K].seldom ? kTailRun : -1> kTail{};
template <int K>
constexpr Places<kCameraSoundColumns[K].decimals, false, kCameraSoundColumns[K].seldom ? kCameraSoundRun : -1>
    kCameraSound{};
constexpr Places<kPropellantDecimals> kPropellant{};
constexpr Places<kAnimationDecimals> kAnimation{};

// The first resource is the vessel's own; the others (drop tanks) follow in creation order.
std::string propellant_name(size_t i) { return i == 0 ? "main" : "tank" + std::to_string(i); }

double on_off(bool b) { return static_cast<double>(b); }   // 1 or 0, without a branch

// A propellant column's name: prop_main_kg or prop_tank<N>_kg, N from 1.
bool propellant_column(const std::string &name) {
  const std::string head = "prop_", tail = "_kg";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string mid = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (mid == "main") return true;
  if (mid.compare(0, 4, "tank") != 0 || mid.size() == 4 || mid[4] == '0') return false;
  return mid.find_first_not_of("0123456789", 4) == std::string::npos;
}

// std::round's value (halves away from zero, the sign of zero kept) without its call: below 2^52
// the whole part's conversion is exact, and so is the difference from it.
double round_half_away(double x) {
  const double kExactWhole = 4503599627370496.0;   // 2^52
  if (!(std::fabs(x) < kExactWhole)) return std::round(x);   // and NaN
  const double whole = std::copysign(static_cast<double>(static_cast<int64_t>(x)), x);
  const double rest = x - whole;
  return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

// Longitude difference folded into (-pi, pi] [rad]. The remainder of a difference within
// [-pi, pi] is that difference exactly, so only a vessel that went more than half round asks it.
double longitude_step(double lng, double lng0) {
  const double x = lng - lng0;
  const double d = std::fabs(x) <= M_PI ? x : std::remainder(x, 2 * M_PI);
  return d <= -M_PI ? d + 2 * M_PI : d;
}

// The animations' states at constant offsets, each its own call site of the row's `put`.
template <typename Put, size_t... K>
__attribute__((always_inline)) inline void put_states(const Put &put, const Animation *a, std::index_sequence<K...>) {
  (put(a[K].state, kAnimation), ...);
}

}  // namespace

std::vector<std::string> standard_columns() {
  std::vector<std::string> names;
  for (const ColumnSpec &c : kFixedColumns) names.push_back(c.name);
  names.push_back("prop_main_kg");
  for (const ColumnSpec &c : kTailColumns) names.push_back(c.name);
  for (const char *name : kAnimationNames) names.push_back(std::string("anim_") + name);
  for (const ColumnSpec &c : kCameraSoundColumns) names.push_back(c.name);
  return names;
}

bool known_column(const std::string &name) {
  if (propellant_column(name)) return true;
  const std::vector<std::string> names = standard_columns();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<Column> Telemetry::written_columns() const {
  std::vector<Column> out;
  for (size_t k = 0; k < written_.size(); ++k)
    out.push_back(written_[k] >= 0 ? columns_[written_[k]]
                                   : Column{written_names_[k], "kg", "propellant of a resource the vessel does not have: blank", 3});
  return out;
}

Telemetry::Telemetry(const Vessel &v, const std::string &csv_path, const std::vector<std::string> &chosen)
    : csv_(csv_path),
      kept_(std::size(kFixedColumns) + v.propellants.size() + std::size(kTailColumns) + kAnimationColumns +
                std::size(kCameraSoundColumns),
            kReportBuckets) {
  for (const ColumnSpec &c : kFixedColumns) columns_.push_back(column_of(c));
  for (size_t i = 0; i < v.propellants.size(); ++i) {
    columns_.push_back({"prop_" + propellant_name(i) + "_kg", "kg",
                        "propellant in resource " + std::to_string(i) + "; blank once the resource is deleted",
                        kPropellantDecimals});
    propellants_.push_back(v.propellants[i].get());
    propellant_at_.push_back(i);
  }
  const size_t tail = columns_.size();
  runs_[kTailRun].begin = tail + first_seldom(kTailColumns);
  runs_[kTailRun].end = tail + end_seldom(kTailColumns);
  for (const ColumnSpec &c : kTailColumns) columns_.push_back(column_of(c));
  for (const char *name : kAnimationNames)
    columns_.push_back({std::string("anim_") + name, "", "animation state; blank if the vessel has no such animation",
                        kAnimationDecimals});
  const size_t camera_sound = columns_.size();
  runs_[kCameraSoundRun].begin = camera_sound + first_seldom(kCameraSoundColumns);
  runs_[kCameraSoundRun].end = camera_sound + end_seldom(kCameraSoundColumns);
  for (const ColumnSpec &c : kCameraSoundColumns) columns_.push_back(column_of(c));
  for (Run &run : runs_) run.text.reset(new char[(run.end - run.begin + 1) * kCellText]);
  row_.resize(columns_.size());   // 0, as each cell's first text says
  cells_.resize(columns_.size());
  blank_.length = 1;
  blank_.text[0] = ',';
  if (chosen.empty())
    for (size_t i = 0; i < columns_.size(); ++i) written_names_.push_back(columns_[i].name);
  else
    written_names_ = chosen;
  for (const std::string &name : written_names_) written_.push_back(column(name));
  for (int i : written_) line_cells_.push_back(i >= 0 ? &cells_[i] : &blank_);
  line_room_ = written_.size() * (sizeof(Cell::text) + 1) + 1;
  every_column_ = written_.size() == columns_.size();
  for (size_t k = 0; every_column_ && k < written_.size(); ++k) every_column_ = written_[k] == static_cast<int>(k);
  std::string header;
  for (size_t k = 0; k < written_names_.size(); ++k) (header += k ? "," : "") += written_names_[k];
  csv_.append(header + '\n');
  surface_coordinates(v, lng0_, lat0_);
  north_scale_ = v.world.planet.radius;
  east_scale_ = north_scale_ * std::cos(lat0_);
}

std::vector<std::string> Telemetry::column_names() const {
  std::vector<std::string> names;
  for (const auto &c : columns_) names.push_back(c.name);
  return names;
}

int Telemetry::column(const std::string &name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == name) return static_cast<int>(i);
  return -1;
}

template <int D, bool kLarge>
__attribute__((always_inline)) inline bool Telemetry::retext(Cell &c, double x) {
  // a value can move and still read the same at the column's places; a value of kShortKeys or
  // more at them is marked wide and kept under a key that none equals, so that write_marked
  // writes it again every time
  const int64_t key = fixed_key_scaled(x, fixed_scale(D), kShortKeys);
  if (key == c.key) return false;
  if (__builtin_expect(key <= kFixedBlank, 0)) write_marked(c, x, D);
  else write_cell<D, kLarge>(c, key, x);
  return true;
}

// A cell without a value, or with one of kShortKeys or more at its places (up to 16 digits, or
// too wide: shortest), whose text may not fit one block: off the row's usual path, so that
// write_cell calls nothing and saves no registers.
__attribute__((noinline, cold)) void Telemetry::write_marked(Cell &c, double x, int places) {
  const int64_t key = fixed_key(x, places);
  c.key = key == kFixedBlank ? key : kNoKey;   // a blank stays; anything else comes here again
  c.upper = FixedUpperBlock{};
  char *end = put_fixed_key(c.text, key, x, places);
  *end++ = ',';
  c.length = static_cast<uint8_t>(end - c.text);
  if (c.length > kShortText && !c.listed) {
    c.listed = true;
    long_cells_.push_back(&c);
  }
}

template <int D, bool kLarge>
__attribute__((noinline, flatten)) void Telemetry::write_cell(Cell &c, int64_t key, double x) {
  if constexpr (D == 0) {
    // a count one up from a whole number >= 0 whose last digit is not 9 (the frame, row by row):
    // only that digit moves
    if (key - 1 == c.key && c.key >= 0 && c.text[c.length - 2] != '9') {   // the digit before the comma
      ++c.text[c.length - 2];
      c.key = key;
      return;
    }
  }
  c.key = key;
  char *end;
  // marks go to write_marked: the text is made without a call
  if constexpr (kLarge) end = put_fixed_key_kept<D, false>(c.text, key, x, c.upper);
  else end = put_fixed_key_places<D, false>(c.text, key, x);
  *end++ = ',';
  c.length = static_cast<uint8_t>(end - c.text);
}

void Telemetry::sample(const World &w, const Vessel &v, const EngineSound &sound) {
  // Many columns hold still from row to row: each value is compared with the one before as it
  // goes into the row, and only the ones that moved are stored, taken into the report's buckets
  // and keyed (and, if they read differently, written) again there and then, each at its
  // column's places as a constant. Each column is its own call site, so its branch is predicted
  // for that column's habit (moves every row, or seldom).
  double *r = row_.data();
  Cell *cells = cells_.data();
  size_t i = 0;
  DecimatedRows::Extremes extremes = kept_.open_row();
  // after a loop over a vessel's own count of columns, the ones after it at constant offsets again
  const auto rebase = [&]() __attribute__((always_inline)) {
    r += i;
    cells += i;
    extremes.lo += i;
    extremes.hi += i;
    extremes.lo_first += i;
    i = 0;
  };
  const auto put = [&](double x, auto places, bool into_buckets = true) __attribute__((always_inline)) {
    uint64_t now, before;
    std::memcpy(&now, &x, sizeof now);
    std::memcpy(&before, &r[i], sizeof before);
    if (now != before) {
      r[i] = x;
      if (into_buckets) DecimatedRows::take(extremes, i, x);
      using P = decltype(places);
      if (retext<P::value, P::large>(cells[i], x) && P::run >= 0) runs_[P::run >= 0 ? P::run : 0].stale = true;
    }
    ++i;
  };
  const KeptFlight f = kept_flight(v);
  const double lng = f.longitude, lat = f.latitude;
  // as written: just below 2 pi would round up to 360
  double hdg = round_half_away(f.heading * kDeg * kHeadingScale) / kHeadingScale;
  if (hdg >= 360.0) hdg -= 360.0;
  put(event_time(w.simt), kFixed<0>, false);   // the buckets never read the time's extremes
  put(static_cast<double>(w.frame), kFixed<1>);
  put(w.time_accel, kFixed<2>);
  put(v.pos.x(), kFixed<3>);
  put(v.pos.y(), kFixed<4>);
  put(v.pos.z(), kFixed<5>);
  put(lng * kDeg, kFixed<6>);
  put(lat * kDeg, kFixed<7>);
  put(f.altitude, kFixed<8>);
  put(longitude_step(lng, lng0_) * east_scale_, kFixed<9>);
  put((lat - lat0_) * north_scale_, kFixed<10>);
  put(v.vel.x(), kFixed<11>);
  put(v.vel.y(), kFixed<12>);
  put(v.vel.z(), kFixed<13>);
  put(scenario::vertical_speed(v), kFixed<14>);
  put(f.airspeed, kFixed<15>);
  put(f.angle_of_attack * kDeg, kFixed<16>);
  put(f.pitch * kDeg, kFixed<17>);
  put(f.bank * kDeg, kFixed<18>);
  put(hdg, kFixed<19>);
  put(v.mass(), kFixed<20>);
  static_assert(std::size(kFixedColumns) == 21, "a fixed column without its value above");
  // a resource stays where it is in the vessel's list until one before it is deleted
  for (size_t k = 0; k < propellants_.size(); ++k) {
    const Propellant *p = propellants_[k];
    size_t &at = propellant_at_[k];
    if (at >= v.propellants.size() || v.propellants[at].get() != p) {
      at = v.propellants.size();
      for (size_t j = 0; j < v.propellants.size(); ++j)
        if (v.propellants[j].get() == p) at = j;
    }
    put(at < v.propellants.size() ? v.propellants[at]->mass : kNaN, kPropellant);
  }
  rebase();
  const ThrusterGroup *hover = v.group(THGROUP_HOVER);
  const Thruster *rotor = hover && !hover->thrusters.empty() ? hover->thrusters.front() : nullptr;
  // the rotor animation's phase advances by the rotor's turn each step; a step in which it
  // wraps past 1 tells nothing
  double turn = kNaN;
  if (static_cast<int>(v.animations.size()) > kRotorAnimation) {
    const double phase = v.animations[kRotorAnimation].state;
    if (last_rotor_phase_ >= 0 && phase >= last_rotor_phase_) turn = phase - last_rotor_phase_;
    last_rotor_phase_ = phase;
  }
  put(rotor ? rotor->level : kNaN, kTail<0>);
  put(rotor ? rotor->max0 : kNaN, kTail<1>);
  put(turn, kTail<2>);
  put(v.cw[0], kTail<3>);
  put(v.cw[1], kTail<4>);
  put(v.cw[2], kTail<5>);
  put(v.cw[3], kTail<6>);
  put(on_off(scenario::ground_contact(v)), kTail<7>);
  put(on_off(v.landed), kTail<8>);
  put(on_off((v.navmodes >> NAVMODE_KILLROT) & 1u), kTail<9>);
  put(on_off((v.navmodes >> NAVMODE_HLEVEL) & 1u), kTail<10>);
  put(on_off((v.navmodes >> NAVMODE_HOLDALT) & 1u), kTail<11>);
  static_assert(std::size(kTailColumns) == 12, "a tail column without its value above");
  if (v.animations.size() >= static_cast<size_t>(kAnimationColumns)) {
    // the module's own: every column at a constant offset
    put_states(put, v.animations.data(), std::make_index_sequence<kAnimationColumns>{});
  } else {
    const int animations = static_cast<int>(v.animations.size());
    for (int k = 0; k < animations; ++k) put(v.animations[k].state, kAnimation);
    for (int k = animations; k < kAnimationColumns; ++k) put(kNaN, kAnimation);
  }
  rebase();
  put(v.camera_offset.x(), kCameraSound<0>);
  put(v.camera_offset.y(), kCameraSound<1>);
  put(v.camera_offset.z(), kCameraSound<2>);
  put(on_off(w.camera_internal), kCameraSound<3>);
  put(on_off(sound.start), kCameraSound<4>);
  put(on_off(sound.engine), kCameraSound<5>);
  put(on_off(sound.engine2), kCameraSound<6>);
  put(static_cast<double>(sound.frequency), kCameraSound<7>);
  put(static_cast<double>(sound.volume), kCameraSound<8>);
  static_assert(std::size(kCameraSoundColumns) == 9, "a camera or sound column without its value above");

  kept_.close_row(row_.data());
  if (csv_.open()) write_row();
}

void Telemetry::write_row() {
  // a cell's text that was long and is short again leaves the list here, off the cells' path
  if (!long_cells_.empty()) {
    size_t kept = 0;
    for (Cell *c : long_cells_) {
      if (c->length > kShortText) long_cells_[kept++] = c;
      else c->listed = false;
    }
    long_cells_.resize(kept);
  }
  if (long_cells_.empty()) write_line<1>();
  else write_line<2>();
}

template <int kMoves>
void Telemetry::write_line() {
  // Made in place at the end of the file's buffer. Fixed moves of more than the text, no calls for
  // a few bytes: one or two moves of 16 cover the longest text.
  static_assert(kMoves == 1 || kMoves == 2, "a cell's text is one or two blocks");
  char *const line = csv_.room(line_room_);
  char *p = line;
  const auto put_cell = [&p](const Cell &c) {
    std::memcpy(p, c.text, kShortText);
    if constexpr (kMoves == 2) std::memcpy(p + kShortText, c.text + kShortText, kCellText - kShortText);
    p += c.length;
  };
  if (every_column_) {
    // the seldom runs' joined text is moved in 16-byte blocks, made again only when one of its
    // cells changed
    // in locals: the text's stores could alias the runs' bounds, which would be read again every cell
    const Cell *const cells = cells_.data();
    const auto put_cells = [&put_cell, cells](size_t from, size_t to) {
      const Cell *const c = cells + from;
      const size_t count = to - from;
#pragma GCC unroll 8
      for (size_t k = 0; k < count; ++k) put_cell(c[k]);
    };
    size_t k = 0;
    for (Run &run : runs_) {
      const size_t begin = run.begin, end = run.end;
      put_cells(k, begin);
      if (run.stale) {
        char *q = run.text.get();
        for (size_t j = begin; j < end; ++j) {
          std::memcpy(q, cells[j].text, kShortText);
          std::memcpy(q + kShortText, cells[j].text + kShortText, kCellText - kShortText);
          q += cells[j].length;
        }
        run.length = static_cast<size_t>(q - run.text.get());
        run.stale = false;
      }
      const char *const text = run.text.get();
      const size_t length = run.length;
      for (size_t at = 0; at < length; at += kShortText) std::memcpy(p + at, text + at, kShortText);
      p += length;
      k = end;
    }
    put_cells(k, cells_.size());
  } else {
#pragma GCC unroll 8
    for (const Cell *c : line_cells_) put_cell(*c);
  }
  if (line_cells_.empty()) *p++ = '\n';
  else p[-1] = '\n';   // in place of the last cell's comma
  csv_.added(static_cast<size_t>(p - line));
  csv_.flush_if_full();
}

nlohmann::json telemetry_schema(const std::vector<Column> &columns) {
  nlohmann::json cols = nlohmann::json::array();
  for (const auto &c : columns)
    cols.push_back({{"name", c.name}, {"unit", c.unit}, {"decimals", c.decimals}, {"meaning", c.meaning}});
  return {{"file", "telemetry.csv"},
          {"rows", "one per frame (or per --interval) of the focus vessel, the first before the first step"},
          {"numbers", "rounded to each column's decimals, trailing zeros dropped; '.' as the decimal point in every "
                      "locale"},
          {"blank_cells", "a value that does not exist at that row (see each column)"},
          {"frames", {{"global", "planet-centred, non-rotating; y along the polar axis, x and z in the equator"},
                      {"vessel", "x right, y up, z forward"}}},
          {"columns", std::move(cols)}};
}

}  // namespace report
}  // namespace sim
