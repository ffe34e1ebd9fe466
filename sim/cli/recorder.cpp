/*
 * Turns the callbacks of the world and the sound add-on into event records and log lines, and
 * samples the flight once per frame. Ships created before scenario_ready() are only noted by name;
 * that call records them, opens the telemetry and makes later vessels be recorded on creation. It
 * must therefore come before sample() and telemetry(). At the end commit() gives the streamed
 * files their final names, while the replay stays in memory until it is written out.
 */
#include "sim/cli/recorder.h"

#include <cstdio>

#include "sim/modules/message_text.h"

#include "sim/cli/run_clock.h"
#include "sim/scenario/plan_line.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace cli {
namespace {


// Sound slots of the engine loops and the start sound, as the module loads them.
const int kSlotEngine = 1, kSlotStart = 2, kSlotEngine2 = 5;
const double kDegrees = 57.29577951308232;   // per radian

nlohmann::ordered_json vec(const Vec3 &v) { return {v.x(), v.y(), v.z()}; }

// The add-on's event callback carries no context; one run records at a time.
Recorder *recording = nullptr;

}  // namespace

// flight_ is handed events_, so events_ must stay declared before it in the class: members are
// built in that order.
Recorder::Recorder(World &w, const std::string &dir, SoundHost *sound, const std::string &sound_problem)
    : world_(w), sound_(sound), dir_(dir), events_(dir + "/events.jsonl"), flight_(dir + "/tracks.csv", events_),
      host_log_(dir + "/host.log"), sound_log_(dir + "/sound.log") {
  w.on_log = [this](const std::string &line) { host_log_ << time_tag() << printable(line) << '\n'; };
  w.on_vessel_created = [this](Vessel &v) { vessel_created(v); };
  // The cached pointer is dropped because a later vessel could be allocated at the same address
  // and be taken for this one.
  w.on_vessel_destroyed = [this](Vessel &v) {
    flight_.remove(v);
    sound_of_ = nullptr;
  };
  w.on_mesh_list_changed = [this](Vessel &v) { mesh_list_changed(v); };
  w.on_time_accel_changed = [this](double from, double to) {
    events_.add(world_.frame, world_.simt, "time_accel", world_.focus ? world_.focus->name : "",
                {{"from", from}, {"to", to}});
  };
  w.on_key = [this](Vessel &v, DWORD key, bool down, int consumed) {
    events_.add(world_.frame, world_.simt, "key", v.name,
                {{"key", scenario::key_name(key)}, {"code", key}, {"down", down}, {"consumed", consumed}});
    // Only presses are counted, so a press and its release make one key, not two.
    if (down) ++(consumed ? keys_consumed_ : keys_ignored_);
  };
  recording = this;
  if (sound) sound->set_event_callback(&Recorder::sound_trampoline);
  else sound_log_ << "sound add-on not loaded: " << printable(sound_problem) << '\n';
}

// The hooks hold this pointer, so they are all cleared before the members go; a callback left in
// place would call into a destroyed recorder.
Recorder::~Recorder() {
  world_.on_log = nullptr;
  world_.on_vessel_created = nullptr;
  world_.on_vessel_destroyed = nullptr;
  world_.on_mesh_list_changed = nullptr;
  world_.on_time_accel_changed = nullptr;
  world_.on_key = nullptr;
  if (sound_) sound_->set_event_callback(nullptr);
  recording = nullptr;
}

void Recorder::scenario_ready(const Vessel &focus, const std::vector<std::string> &columns) {
  flying_ = true;
  // Ships are looked up again by name, and one that has gone since its creation is skipped.
  for (const auto &name : placing_)
    if (Vessel *v = world_.find_vessel(name)) {
      record_created(*v, false);
      flight_.add(world_, *v, true);
    }
  placing_.clear();
  telemetry_ = std::make_unique<report::Telemetry>(focus, dir_ + "/telemetry.csv", columns);
}

void Recorder::sample(const Vessel &focus, double telemetry_interval) {
  // Only the telemetry row waits for its interval; the flight figures and the replay are offered
  // each frame.
  if (is_due(next_sample_, world_.simt)) {
    telemetry_->sample(world_, focus, engine_sound(focus));
    next_sample_ = next_due(next_sample_, world_.simt, telemetry_interval);
  }
  flight_.frame(world_);
  replay_.sample(world_);
}

// Completing the replay changes replay_, which is why that member is mutable in a const method.
void Recorder::write_replay_json(std::ostream &out) const {
  replay_.finish(world_);
  replay_.write_json(out);
}

void Recorder::plan_action(const scenario::Action &a, const std::string &vessel) {
  events_.add(world_.frame, world_.simt, "plan", vessel, {{"line", a.line}, {"action", a.text}});
}

void Recorder::flush() {
  if (telemetry_) telemetry_->flush();
  flight_.flush();
  events_.flush();
  host_log_.flush();
  sound_log_.flush();
}

// Covers the same five files as write_error(); a file added to one must be added to the other, or
// fly() would miss its failure or find no message for it.
bool Recorder::write_failed() const {
  return (telemetry_ && !telemetry_->file().ok()) || !flight_.file().ok() || !events_.file().ok() || host_log_.failed() ||
         sound_log_.failed();
}

std::string Recorder::write_error() const {
  const report::TextFile *streamed[] = {telemetry_ ? &telemetry_->file() : nullptr, &flight_.file(), &events_.file()};
  for (const report::TextFile *f : streamed)
    if (f && !f->ok()) return f->error();
  const report::OutputFile *logs[] = {&host_log_, &sound_log_};
  for (const report::OutputFile *f : logs)
    if (f->failed()) return f->error();
  return "";
}

// Without telemetry, when the scenario never became ready, telemetry.csv appears in neither list.
void Recorder::commit(std::vector<std::string> &written, std::vector<std::string> &errors) {
  const auto done = [&](bool ok, const std::string &name, const std::string &error) {
    if (ok) written.push_back(name);
    else errors.push_back(error);
  };
  if (telemetry_) done(telemetry_->file().commit(), "telemetry.csv", telemetry_->file().error());
  done(flight_.file().commit(), "tracks.csv", flight_.file().error());
  done(events_.file().commit(), "events.jsonl", events_.file().error());
  done(host_log_.commit(), "host.log", host_log_.error());
  done(sound_log_.commit(), "sound.log", sound_log_.error());
}

report::EngineSound Recorder::engine_sound(const Vessel &v) const {
  report::EngineSound s;
  if (!sound_) return s;
  // asked for the focus vessel every row: its id is kept until a vessel comes or goes
  if (sound_of_ != &v) {
    auto it = sound_ids_.find(v.name);
    sound_of_ = &v;
    // A vessel without sounds is cached as -1, so its later rows skip the map lookup too.
    sound_id_of_ = it == sound_ids_.end() ? -1 : it->second;
    one_shots_known_ = false;
  }
  const int id = sound_id_of_;
  if (id < 0) return s;
  OBSoundPlayState st;
  // the engine loop's volume and frequency follow the module's every step without an event
  if (!one_shots_known_) {
    // The state is read only if the call succeeded; a failed one counts as not playing.
    start_playing_ = sound_->play(id, kSlotStart, &st) && st.playing;
    engine2_playing_ = sound_->play(id, kSlotEngine2, &st) && st.playing;
    one_shots_known_ = true;
  }
  s.start = start_playing_;
  s.engine2 = engine2_playing_;
  if (sound_->play(id, kSlotEngine, &st)) {
    s.engine = st.playing;
    s.frequency = st.frequency;
    s.volume = st.volume;
  }
  return s;
}

// Pads the time to nine characters so that log lines align: 12.5 s gives "[   12.500] ".
std::string Recorder::time_tag() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%9.3f] ", world_.simt);
  return buf;
}

// Links the add-on's id to the vessel: the load events during its creation leave the id in
// pending_sound_id_, and this hook, which knows the name, files it in both maps.
void Recorder::vessel_created(Vessel &v) {
  // a vessel's sound loads come from its clbkPostCreation, just before this hook
  if (pending_sound_id_ >= 0) {
    sound_ids_[v.name] = pending_sound_id_;
    sound_names_[pending_sound_id_] = v.name;
  }
  // Cleared so that a next vessel that loads no sounds does not inherit this id.
  pending_sound_id_ = -1;
  sound_of_ = nullptr;
  // a scenario's ship is placed after the world creates it: its record waits for that
  if (!flying_) {
    placing_.push_back(v.name);
    return;
  }
  record_created(v, true);
  flight_.add(world_, v, false);
}

void Recorder::record_created(const Vessel &v, bool by_module) {
  nlohmann::ordered_json data = {{"class", v.cls ? v.cls->name : ""}, {"status", v.landed ? "landed" : "flight"},
                                 {"by_module", by_module}, {"pos_m", vec(v.pos)}, {"vel_mps", vec(v.vel)},
                                 {"vrot_rps", vec(v.omega)}, {"alt_m", altitude(v)}, {"mass_kg", v.mass()}};
  // Coordinates are left out for a position that is not finite. Otherwise the radians are turned
  // into degrees: 0.5 becomes about 28.65.
  if (v.pos.allFinite()) {   // the release point of a store, for a campaign's impact ranges
    double lng = 0, lat = 0;
    surface_coordinates(v, lng, lat);
    data["lng_deg"] = lng * kDegrees;
    data["lat_deg"] = lat * kDegrees;
  }
  events_.add(world_.frame, world_.simt, "vessel_created", v.name, std::move(data));
}

void Recorder::mesh_list_changed(Vessel &v) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  // An entry without a mesh still adds an empty name, so a name's place in the array matches its
  // index in the vessel's list.
  for (const auto &m : v.meshes) names.push_back(m.mesh ? m.mesh->name : "");
  events_.add(world_.frame, world_.simt, "mesh_list", v.name, {{"count", v.meshes.size()}, {"meshes", names}});
}

// The add-on takes a plain function pointer, so this static function finds the recorder through
// the global and drops events while there is none.
void Recorder::sound_trampoline(int id, int slot, const char *what) {
  if (recording) recording->sound_event(id, slot, what ? what : "");
}

void Recorder::sound_event(int id, int slot, const std::string &what) {
  one_shots_known_ = false;   // a slot may have started or stopped playing
  if (what == "load") pending_sound_id_ = id;
  // The loads made while a vessel is being created come before its id has a name, so their log
  // lines carry the id alone.
  auto named = sound_names_.find(id);
  const std::string vessel = named == sound_names_.end() ? std::string() : named->second;
  sound_log_ << time_tag() << "id " << id << " slot " << slot << ' ' << printable(what)
             << (vessel.empty() ? "" : " (") << printable(vessel) << (vessel.empty() ? "" : ")") << '\n';
  // Loads go to sound.log only; events.jsonl gets the other sound events.
  if (what == "load") return;
  OBSoundSlotState st{};
  // The file name stays empty when the add-on is absent or cannot describe the slot.
  const std::string file = sound_ && sound_->slot(id, slot, &st) ? st.file : "";
  events_.add(world_.frame, world_.simt, "sound", vessel, {{"id", id}, {"slot", slot}, {"file", file}, {"what", what}});
}

}  // namespace cli
}  // namespace sim
