#include "sim/cli/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/cli/run_clock.h"
#include "sim/scenario/plan_line.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace cli {
namespace {

const double kTrackInterval = 0.5;   // ground-track sample spacing [s simulated]
const double kDeg = 180.0 / M_PI;

// Sound slots of the engine loops and the start sound, as the module loads them.
const int kSlotEngine = 1, kSlotStart = 2, kSlotEngine2 = 5;

nlohmann::json vec(const Vec3 &v) { return {v.x(), v.y(), v.z()}; }

// The add-on's event callback carries no context; one run records at a time.
Recorder *recording = nullptr;

}  // namespace

double total_propellant(const Vessel &v) {
  double m = 0;
  for (const auto &p : v.propellants) m += p->mass;
  return m;
}

Recorder::Recorder(World &w, const std::string &dir, SoundHost *sound, const std::string &sound_problem)
    : world_(w), sound_(sound), dir_(dir), events_(dir + "/events.jsonl"), host_log_(dir + "/host.log"),
      sound_log_(dir + "/sound.log") {
  w.on_log = [this](const std::string &line) { host_log_ << time_tag() << line << '\n'; };
  w.on_vessel_created = [this](Vessel &v) { vessel_created(v); };
  w.on_mesh_list_changed = [this](Vessel &v) { mesh_list_changed(v); };
  w.on_time_accel_changed = [this](double from, double to) {
    events_.add(world_.simt, "time_accel", {{"from", from}, {"to", to}});
  };
  w.on_key = [this](Vessel &v, DWORD key, bool down, int consumed) {
    events_.add(world_.simt, "key", {{"vessel", v.name}, {"key", scenario::key_name(key)}, {"code", key},
                                     {"down", down}, {"consumed", consumed}});
    if (down) ++(consumed ? keys_consumed_ : keys_ignored_);
  };
  recording = this;
  if (sound) sound->set_event_callback(&Recorder::sound_trampoline);
  else sound_log_ << "sound add-on not loaded: " << sound_problem << '\n';
}

Recorder::~Recorder() {
  world_.on_log = nullptr;
  world_.on_vessel_created = nullptr;
  world_.on_mesh_list_changed = nullptr;
  world_.on_time_accel_changed = nullptr;
  world_.on_key = nullptr;
  if (sound_) sound_->set_event_callback(nullptr);
  recording = nullptr;
}

void Recorder::scenario_ready(const Vessel &focus) {
  flying_ = true;
  for (const auto &[name, by_module] : created_)
    if (Vessel *v = world_.find_vessel(name)) record_created(*v, false);
  telemetry_ = std::make_unique<report::Telemetry>(focus, dir_ + "/telemetry.csv");
  figures_.mass_start = focus.mass();
  figures_.propellant_start = total_propellant(focus);
  for (const auto &p : focus.propellants) last_mass_[p.get()] = p->mass;
}

void Recorder::sample(const Vessel &focus, double telemetry_interval) {
  if (is_due(next_sample_, world_.simt)) {
    telemetry_->sample(world_, focus, engine_sound(focus));
    next_sample_ = next_due(next_sample_, world_.simt, telemetry_interval);
  }
  if (is_due(next_track_, world_.simt)) {
    track_sample();
    next_track_ = next_due(next_track_, world_.simt, kTrackInterval);
  }
  update_figures(focus);
  replay_.sample(world_);
}

void Recorder::update_figures(const Vessel &focus) {
  figures_.max_altitude = std::max(figures_.max_altitude, altitude(focus));
  figures_.max_airspeed = std::max(figures_.max_airspeed, airspeed(focus));
  for (const auto &p : focus.propellants) {
    auto it = last_mass_.find(p.get());
    const double before = it == last_mass_.end() ? p->mass : it->second;
    if (p->mass < before) figures_.propellant_used += before - p->mass;
    else figures_.propellant_added += p->mass - before;
  }
  last_mass_.clear();
  for (const auto &p : focus.propellants) last_mass_[p.get()] = p->mass;
}

void Recorder::plan_action(const scenario::Action &a) {
  events_.add(world_.simt, "plan", {{"line", a.line}, {"action", a.text}});
}

report::EngineSound Recorder::engine_sound(const Vessel &v) const {
  report::EngineSound s;
  auto it = sound_ids_.find(v.name);
  if (!sound_ || it == sound_ids_.end()) return s;
  OBSoundSlotState st;
  if (sound_->slot(it->second, kSlotStart, &st)) s.start = st.playing;
  if (sound_->slot(it->second, kSlotEngine2, &st)) s.engine2 = st.playing;
  if (sound_->slot(it->second, kSlotEngine, &st)) {
    s.engine = st.playing;
    s.frequency = st.frequency;
    s.volume = st.volume;
  }
  return s;
}

std::string Recorder::time_tag() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%9.3f] ", world_.simt);
  return buf;
}

report::Track &Recorder::track_of(const std::string &name) {
  for (auto &t : tracks_)
    if (t.name == name) return t;
  tracks_.push_back({name, {}});
  return tracks_.back();
}

void Recorder::track_sample() {
  for (const auto &v : world_.vessels) {
    if (!v->pos.allFinite()) continue;   // a vessel the physics has lost has no place on the map
    double lng = 0, lat = 0;
    surface_coordinates(*v, lng, lat);
    track_of(v->name).points.push_back({world_.simt, lng * kDeg, lat * kDeg, altitude(*v)});
  }
}

void Recorder::vessel_created(Vessel &v) {
  // a vessel's sound loads come from its clbkPostCreation, just before this hook
  if (pending_sound_id_ >= 0) sound_ids_[v.name] = pending_sound_id_;
  pending_sound_id_ = -1;
  created_.emplace_back(v.name, flying_);
  track_of(v.name);
  // a scenario's ship is placed after the world creates it: its event waits for that
  if (flying_) record_created(v, true);
}

void Recorder::record_created(const Vessel &v, bool by_module) {
  nlohmann::json data = {{"name", v.name}, {"class", v.cls ? v.cls->name : ""},
                         {"status", v.landed ? "landed" : "flight"}, {"by_module", by_module},
                         {"pos", vec(v.pos)}, {"vel", vec(v.vel)}, {"vrot", vec(v.omega)},
                         {"alt", altitude(v)}, {"mass", v.mass()}};
  events_.add(world_.simt, "vessel_created", std::move(data));
}

void Recorder::mesh_list_changed(Vessel &v) {
  nlohmann::json names = nlohmann::json::array();
  for (const auto &m : v.meshes) names.push_back(m.mesh ? m.mesh->name : "");
  events_.add(world_.simt, "mesh_list", {{"vessel", v.name}, {"count", v.meshes.size()}, {"meshes", names}});
}

void Recorder::sound_trampoline(int id, int slot, const char *what) {
  if (recording) recording->sound_event(id, slot, what ? what : "");
}

void Recorder::sound_event(int id, int slot, const std::string &what) {
  if (what == "load") pending_sound_id_ = id;
  std::string vessel;
  for (const auto &[name, sid] : sound_ids_)
    if (sid == id) vessel = name;
  sound_log_ << time_tag() << "id " << id << " slot " << slot << ' ' << what << (vessel.empty() ? "" : " (")
             << vessel << (vessel.empty() ? "" : ")") << '\n';
  if (what == "load") return;
  OBSoundSlotState st{};
  const std::string file = sound_ && sound_->slot(id, slot, &st) ? st.file : "";
  events_.add(world_.simt, "sound", {{"vessel", vessel}, {"id", id}, {"slot", slot}, {"file", file}, {"what", what}});
}

}  // namespace cli
}  // namespace sim
