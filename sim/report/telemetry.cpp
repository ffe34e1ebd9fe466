#include "sim/report/telemetry.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "sim/scenario/flight_plan.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace report {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDeg = 180.0 / M_PI;
const int kRotorAnimation = 1;   // the module's second animation turns the rotors

const char *const kFixedColumns[] = {
    "t", "frame", "time_accel", "pos_x", "pos_y", "pos_z", "lng_deg", "lat_deg", "alt", "vel_x", "vel_y", "vel_z",
    "vspeed", "airspeed", "aoa_deg", "pitch_deg", "bank_deg", "heading_deg", "mass"};
const char *const kTailColumns[] = {
    "rotor_level", "rotor_max", "rotor_turn", "cw_zpos", "cw_zneg", "cw_x", "cw_y", "ground_contact", "landed",
    "nav_killrot", "nav_hlevel", "nav_holdalt"};
const char *const kCameraSoundColumns[] = {
    "camera_x", "camera_y", "camera_z", "camera_internal", "snd_start", "snd_engine", "snd_engine2",
    "snd_frequency", "snd_volume"};

}  // namespace

Telemetry::Telemetry(const Vessel &v, const std::string &csv_path) {
  for (const char *c : kFixedColumns) columns_.push_back(c);
  for (size_t i = 0; i < v.propellants.size(); ++i) {
    columns_.push_back("prop_" + std::to_string(i));
    propellants_.push_back(v.propellants[i].get());
  }
  for (const char *c : kTailColumns) columns_.push_back(c);
  for (int i = 0; i < kAnimationColumns; ++i) columns_.push_back("anim_" + std::to_string(i));
  for (const char *c : kCameraSoundColumns) columns_.push_back(c);
  if (!csv_path.empty()) {
    out_.open(csv_path);
    for (size_t i = 0; i < columns_.size(); ++i) out_ << (i ? "," : "") << columns_[i];
    out_ << '\n';
  }
}

int Telemetry::column(const std::string &name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == name) return static_cast<int>(i);
  return -1;
}

void Telemetry::sample(const World &w, const Vessel &v, const EngineSound &sound) {
  std::vector<double> r;
  r.reserve(columns_.size());
  double lng = 0, lat = 0;
  surface_coordinates(v, lng, lat);
  const Vec3 air = airspeed_vector(v);
  r.insert(r.end(), {w.simt, static_cast<double>(w.frame), w.time_accel, v.pos.x(), v.pos.y(), v.pos.z(),
                     lng * kDeg, lat * kDeg, altitude(v), v.vel.x(), v.vel.y(), v.vel.z(),
                     scenario::vertical_speed(v), airspeed(v), air.norm() > 0 ? angle_of_attack(v) * kDeg : 0.0,
                     pitch(v) * kDeg, bank(v) * kDeg, heading(v) * kDeg, v.mass()});
  for (const Propellant *p : propellants_) {
    double mass = kNaN;
    for (const auto &q : v.propellants)
      if (q.get() == p) mass = q->mass;
    r.push_back(mass);
  }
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
  r.insert(r.end(), {rotor ? rotor->level : kNaN, rotor ? rotor->max0 : kNaN, turn, v.cw[0], v.cw[1], v.cw[2],
                     v.cw[3], scenario::ground_contact(v) ? 1.0 : 0.0, v.landed ? 1.0 : 0.0,
                     static_cast<double>((v.navmodes >> NAVMODE_KILLROT) & 1u),
                     static_cast<double>((v.navmodes >> NAVMODE_HLEVEL) & 1u),
                     static_cast<double>((v.navmodes >> NAVMODE_HOLDALT) & 1u)});
  for (int i = 0; i < kAnimationColumns; ++i)
    r.push_back(i < static_cast<int>(v.animations.size()) ? v.animations[i].state : kNaN);
  r.insert(r.end(), {v.camera_offset.x(), v.camera_offset.y(), v.camera_offset.z(), w.camera_internal ? 1.0 : 0.0,
                     sound.start ? 1.0 : 0.0, sound.engine ? 1.0 : 0.0, sound.engine2 ? 1.0 : 0.0,
                     static_cast<double>(sound.frequency), static_cast<double>(sound.volume)});
  if (out_) {
    char buf[32];
    for (size_t i = 0; i < r.size(); ++i) {
      if (i) out_ << ',';
      if (std::isnan(r[i])) continue;
      std::snprintf(buf, sizeof buf, "%.9g", r[i]);
      out_ << buf;
    }
    out_ << '\n';
  }
  rows_.push_back(std::move(r));
}

}  // namespace report
}  // namespace sim
