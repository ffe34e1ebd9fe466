#include "sim/cli/run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "sim/report/event_log.h"
#include "sim/report/flight_recorder.h"
#include "sim/report/html_report.h"
#include "sim/report/telemetry.h"
#include "sim/scenario/flight_plan.h"
#include "sim/scenario/plan_line.h"
#include "sim/scenario/setup.h"
#include "sim/world/kinematics.h"
#include "sim/world/pilot_controls.h"
#include "sim/world/sound_host.h"

namespace sim {
namespace cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const double kProgressPeriod = 0.25;    // progress line refresh [s real]
const double kProgressAfter = 1.0;      // no progress line for runs shorter than this [s real]

// Sound slots of the engine loops and the start sound, as the module loads them.
const int kSlotEngine = 1, kSlotStart = 2, kSlotEngine2 = 5;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

nlohmann::ordered_json vec(const Vec3 &v) { return {v.x(), v.y(), v.z()}; }

class Recorder;
// The add-on's event callback carries no context; one run records at a time.
Recorder *recording = nullptr;

// Everything one run records, wired to the world's and the add-on's hooks.
class Recorder {
 public:
  Recorder(World &w, const std::string &dir, SoundHost *sound, const std::string &sound_problem)
      : world_(w), sound_(sound), events_(dir + "/events.jsonl"), flight_(dir + "/tracks.csv", events_),
        host_log_(dir + "/host.log"), sound_log_(dir + "/sound.log") {
    w.on_log = [this](const std::string &line) { host_log_ << time_tag() << line << '\n'; };
    w.on_vessel_created = [this](Vessel &v) { vessel_created(v); };
    w.on_vessel_destroyed = [this](Vessel &v) { flight_.remove(v); };
    w.on_mesh_list_changed = [this](Vessel &v) { mesh_list_changed(v); };
    w.on_time_accel_changed = [this](double from, double to) {
      events_.add(world_.frame, world_.simt, "time_accel", world_.focus ? world_.focus->name : "",
                  {{"from", from}, {"to", to}});
    };
    w.on_key = [this](Vessel &v, DWORD key, bool down, int consumed) {
      events_.add(world_.frame, world_.simt, "key", v.name,
                  {{"key", scenario::key_name(key)}, {"code", key}, {"down", down}, {"consumed", consumed}});
      if (down) ++(consumed ? keys_consumed : keys_ignored);
    };
    recording = this;
    if (sound) sound->set_event_callback(&Recorder::sound_trampoline);
    else sound_log_ << "sound add-on not loaded: " << sound_problem << '\n';
  }

  ~Recorder() {
    world_.on_log = nullptr;
    world_.on_vessel_created = nullptr;
    world_.on_vessel_destroyed = nullptr;
    world_.on_mesh_list_changed = nullptr;
    world_.on_time_accel_changed = nullptr;
    world_.on_key = nullptr;
    if (sound_) sound_->set_event_callback(nullptr);
    recording = nullptr;
  }

  void plan_action(const scenario::Action &a, const std::string &vessel) {
    events_.add(world_.frame, world_.simt, "plan", vessel, {{"line", a.line}, {"action", a.text}});
  }

  report::EngineSound engine_sound(const Vessel &v) const {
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

  report::EventLog &events() { return events_; }
  report::FlightRecorder &flight() { return flight_; }
  std::vector<std::string> created;   // the scenario's ships, until they are placed
  bool flying = false;
  int keys_consumed = 0, keys_ignored = 0;

 private:
  std::string time_tag() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%9.3f] ", world_.simt);
    return buf;
  }

  void vessel_created(Vessel &v) {
    // a vessel's sound loads come from its clbkPostCreation, just before this hook
    if (pending_sound_id_ >= 0) {
      sound_ids_[v.name] = pending_sound_id_;
      sound_names_[pending_sound_id_] = v.name;
    }
    pending_sound_id_ = -1;
    // a scenario's ship is placed after the world creates it: its record waits for that
    if (!flying) {
      created.push_back(v.name);
      return;
    }
    record_created(v, true);
    flight_.add(world_, v, false);
  }

 public:
  // Records the scenario's ships, now placed and fuelled.
  void scenario_ready() {
    flying = true;
    for (const auto &name : created)
      if (Vessel *v = world_.find_vessel(name)) {
        record_created(*v, false);
        flight_.add(world_, *v, true);
      }
    created.clear();
  }

 private:
  void record_created(const Vessel &v, bool by_module) {
    nlohmann::ordered_json data = {{"class", v.cls ? v.cls->name : ""}, {"status", v.landed ? "landed" : "flight"},
                                   {"by_module", by_module}, {"pos_m", vec(v.pos)}, {"vel_mps", vec(v.vel)},
                                   {"vrot_rps", vec(v.omega)}, {"alt_m", altitude(v)}, {"mass_kg", v.mass()}};
    events_.add(world_.frame, world_.simt, "vessel_created", v.name, std::move(data));
  }

  void mesh_list_changed(Vessel &v) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto &m : v.meshes) names.push_back(m.mesh ? m.mesh->name : "");
    events_.add(world_.frame, world_.simt, "mesh_list", v.name, {{"count", v.meshes.size()}, {"meshes", names}});
  }

  static void sound_trampoline(int id, int slot, const char *what) {
    if (recording) recording->sound_event(id, slot, what ? what : "");
  }

  void sound_event(int id, int slot, const std::string &what) {
    if (what == "load") pending_sound_id_ = id;
    auto named = sound_names_.find(id);
    const std::string vessel = named == sound_names_.end() ? std::string() : named->second;
    sound_log_ << time_tag() << "id " << id << " slot " << slot << ' ' << what << (vessel.empty() ? "" : " (")
               << vessel << (vessel.empty() ? "" : ")") << '\n';
    if (what == "load") return;
    OBSoundSlotState st{};
    const std::string file = sound_ && sound_->slot(id, slot, &st) ? st.file : "";
    events_.add(world_.frame, world_.simt, "sound", vessel, {{"id", id}, {"slot", slot}, {"file", file}, {"what", what}});
  }

  World &world_;
  SoundHost *sound_;
  report::EventLog events_;
  report::FlightRecorder flight_;
  std::ofstream host_log_, sound_log_;
  std::map<std::string, int> sound_ids_;
  std::map<int, std::string> sound_names_;
  int pending_sound_id_ = -1;
};

class Progress {
 public:
  Progress(bool enabled, std::ostream &out) : enabled_(enabled), out_(out), t0_(Clock::now()) {}
  void update(const World &w, const Vessel *v, const scenario::FlightPlan &plan, size_t actions) {
    if (!enabled_) return;
    const double now = seconds_since(t0_);
    if (now < kProgressAfter || now - last_ < kProgressPeriod) return;
    last_ = now;
    char buf[160];
    std::snprintf(buf, sizeof buf, "\r  t %7.1f s  x%-4g alt %7.1f m  airspeed %6.1f m/s  plan %zu/%zu\033[K", w.simt,
                  w.time_accel, v ? altitude(*v) : 0.0, v ? airspeed(*v) : 0.0, plan.fired_count(), actions);
    out_ << buf << std::flush;
    shown_ = true;
  }
  void finish() {
    if (shown_) out_ << "\r\033[K" << std::flush;
  }

 private:
  bool enabled_;
  std::ostream &out_;
  Clock::time_point t0_;
  double last_ = 0;
  bool shown_ = false;
};

WorldSettings world_settings(const Paths &p, double frame_rate) {
  WorldSettings s;
  s.config_dir = p.config_dir;
  s.module_dir = p.module_dir;
  s.mesh_dir = p.mesh_dir;
  s.frame_rate = frame_rate;
  s.physics = true;
  return s;
}

}  // namespace

Paths default_paths() {
  Paths p;
  p.config_dir = TAVRIN_SOURCE_DIR "/config";
  p.module_dir = TAVRIN_MODULE_DIR;
  p.mesh_dir = TAVRIN_SOURCE_DIR "/meshes";
  p.sound_library = TAVRIN_PLUGIN_DIR "/OrbiterSound.so";
  p.sound_data_dir = TAVRIN_SOUND_DATA_DIR;
  p.scenario_dir = TAVRIN_SOURCE_DIR "/scenarios";
  return p;
}

int check_scenario(const scenario::Scenario &s, const Paths &paths, std::ostream &out, std::ostream &err) {
  for (const auto &w : s.warnings) err << "warning: " << w << '\n';
  try {
    // the ships are created, placed and fuelled as for a run, so that every class and every
    // propellant level is checked; nothing flies
    World w(world_settings(paths, 60.0));
    std::unique_ptr<SoundHost> sound;
    try {
      sound = std::make_unique<SoundHost>(w, paths.sound_library, paths.sound_data_dir);
    } catch (const std::exception &) {
      // without the add-on the vessels are silent; that is not the scenario's fault
    }
    scenario::populate(w, s);
  } catch (const scenario::ScenarioError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    return kExitBadInput;
  } catch (const std::exception &e) {
    err << "tavrin-sim: " << s.file << ": cannot create the scenario's vessels: " << e.what() << '\n';
    return kExitFlightFailure;
  }
  out << s.file << ": ok: " << s.ships.size() << " ship(s), " << s.plan.size() << " flight-plan action(s), "
      << s.warnings.size() << " warning(s)\n";
  return kExitOk;
}

RunResult run_scenario(const scenario::Scenario &s, const RunOptions &o, std::ostream &out, std::ostream &err) {
  RunResult result;
  report::Summary &sum = result.summary;
  sum.version = TAVRIN_VERSION;
  sum.scenario = s.name;
  sum.file = s.file;
  sum.out_dir = o.out_dir;
  sum.plan_actions = static_cast<int>(s.plan.size());
  sum.warnings = static_cast<int>(s.warnings.size());
  for (const auto &w : s.warnings) err << "warning: " << w << '\n';
  if (!(o.frame_rate > 0 && o.frame_rate <= 10000)) {
    err << "tavrin-sim: --frame-rate must lie in (0, 10000] Hz\n";
    result.exit_code = kExitBadInput;
    return result;
  }
  std::error_code ec;
  fs::create_directories(o.out_dir, ec);
  if (ec || !fs::is_directory(o.out_dir)) {
    err << "tavrin-sim: cannot create the output folder " << o.out_dir << ": " << ec.message() << '\n';
    result.exit_code = kExitBadInput;
    return result;
  }

  World world(world_settings(o.paths, o.frame_rate));
  // as in the simulator, a missing sound add-on leaves the vessels silent, nothing more
  std::unique_ptr<SoundHost> sound;
  std::string sound_problem;
  try {
    sound = std::make_unique<SoundHost>(world, o.paths.sound_library, o.paths.sound_data_dir);
  } catch (const std::exception &e) {
    sound_problem = e.what();
  }
  auto recorder = std::make_unique<Recorder>(world, o.out_dir, sound.get(), sound_problem);
  const auto t0 = Clock::now();
  try {
    scenario::populate(world, s);
  } catch (const scenario::ScenarioError &e) {
    err << "tavrin-sim: " << e.what() << '\n';
    result.exit_code = kExitBadInput;
    return result;
  } catch (const std::exception &e) {
    err << "tavrin-sim: " << s.file << ": cannot create the scenario's vessels: " << e.what() << '\n';
    result.exit_code = kExitFlightFailure;
    return result;
  }
  recorder->scenario_ready();
  Vessel *main = world.focus;
  const std::string main_name = main ? main->name : std::string();
  sum.focus = main_name;
  report::Telemetry telemetry(*main, o.out_dir + "/telemetry.csv");
  scenario::FlightPlan plan(s.plan, main_name);
  Progress progress(o.progress && !o.quiet, out);
  const double limit = o.until >= 0 ? o.until : (s.plan.empty() ? kNoPlanTime : kMaxPlanTime);
  double next_sample = 0;

  auto sample = [&]() {
    if (!main) return;
    if (world.simt + 1e-9 >= next_sample) {
      telemetry.sample(world, *main, recorder->engine_sound(*main));
      // frames longer than the interval give one row each, not a backlog of rows
      if (o.sample_interval > 0)
        while (next_sample <= world.simt + 1e-9) next_sample += o.sample_interval;
    }
    recorder->flight().frame(world);
  };

  try {
    sample();
    for (;;) {
      plan.update(world, [&](const scenario::Action &a) { recorder->plan_action(a, a.target.empty() ? main_name : a.target); });
      if (plan.ended() || (!s.plan.empty() && plan.done() && o.until < 0)) break;
      if (world.simt >= limit) {
        if (o.until < 0 && !s.plan.empty()) {
          const scenario::Action *p = plan.pending();
          sum.outcome = "failed";
          sum.message = "the flight plan did not finish within " + std::to_string(static_cast<int>(limit)) + " s" +
                        (p ? ": still waiting at line " + std::to_string(p->line) + " for '" + p->text + "'" : "");
          result.exit_code = kExitFlightFailure;
        } else if (o.until >= 0) {
          sum.outcome = "until";
        }
        break;
      }
      world.step();
      main = world.find_vessel(main_name);
      if (!main) throw scenario::PlanError("vessel '" + main_name + "' no longer exists");
      sample();
      progress.update(world, main, plan, s.plan.size());
    }
  } catch (const std::exception &e) {
    sum.outcome = "failed";
    sum.message = e.what();
    result.exit_code = kExitFlightFailure;
  }
  progress.finish();

  sum.wall_seconds = seconds_since(t0);
  sum.sim_seconds = world.simt;
  sum.real_seconds = world.real_time;
  sum.frames = world.frame;
  sum.plan_fired = static_cast<int>(plan.fired_count());
  sum.keys_consumed = recorder->keys_consumed;
  sum.keys_ignored = recorder->keys_ignored;
  sum.vessels = recorder->flight().outcomes();
  for (const auto &v : sum.vessels) sum.stores_released += v.from_scenario ? 0 : 1;
  sum.outputs = {"telemetry.csv", "telemetry.schema.json", "tracks.csv", "events.jsonl", "summary.json",
                 "report.html", "host.log", "sound.log"};
  telemetry.flush();
  recorder->flight().flush();
  recorder->events().flush();
  {
    std::ofstream schema(o.out_dir + "/telemetry.schema.json", std::ios::binary | std::ios::trunc);
    schema << report::telemetry_schema(telemetry.columns()).dump(2) << '\n';
  }
  {
    std::ofstream js(o.out_dir + "/summary.json", std::ios::binary | std::ios::trunc);
    js << sum.to_json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  const std::vector<report::Track> tracks = recorder->flight().tracks();
  report::write_html_report(o.out_dir + "/report.html", {sum, &telemetry, tracks, recorder->events().events(),
                                                          recorder->events().count(), {}});
  recorder.reset();
  sound.reset();
  if (result.exit_code == kExitFlightFailure) err << "tavrin-sim: " << s.file << ": " << sum.message << '\n';
  if (!o.quiet) out << sum.table();
  return result;
}

}  // namespace cli
}  // namespace sim
