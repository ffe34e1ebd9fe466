// Everything one run records while it flies: the world's and the sound add-on's events, the
// host and sound logs, the focus vessel's telemetry, every vessel's ground track and the running
// figures of the summary.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/report/event_log.h"
#include "sim/report/html_report.h"
#include "sim/report/output_file.h"
#include "sim/report/replay_recorder.h"
#include "sim/report/telemetry.h"
#include "sim/scenario/scenario.h"
#include "sim/world/sound_host.h"
#include "sim/world/world.h"

namespace sim {
namespace cli {

// Figures of the focus vessel gathered frame by frame.
struct FlightFigures {
  double max_altitude = 0;                           // [m]
  double max_airspeed = 0;                           // [m/s]
  double mass_start = 0, propellant_start = 0;       // [kg]
  double propellant_used = 0, propellant_added = 0;  // [kg]
};

double total_propellant(const Vessel &v);

class Recorder {
 public:
  // Hooks into the world and the add-on (null: not loaded, for the reason given) at once, so
  // that the scenario's ships are recorded as they are created. One recorder at a time.
  Recorder(World &w, const std::string &dir, SoundHost *sound, const std::string &sound_problem);
  ~Recorder();
  Recorder(const Recorder &) = delete;
  Recorder &operator=(const Recorder &) = delete;

  // The scenario's ships are placed and fuelled: records them and starts the focus vessel's
  // telemetry.
  void scenario_ready(const Vessel &focus);
  // Samples telemetry, tracks and figures, each at its own interval (telemetry_interval 0: every
  // frame).
  void sample(const Vessel &focus, double telemetry_interval);
  void plan_action(const scenario::Action &a);

  report::EngineSound engine_sound(const Vessel &v) const;
  const report::Telemetry &telemetry() const { return *telemetry_; }
  const std::vector<report::Track> &tracks() const { return tracks_; }
  const std::vector<nlohmann::json> &events() const { return events_.events(); }
  const FlightFigures &figures() const { return figures_; }
  const report::ReplayRecorder &replay() const { return replay_; }
  // Every vessel created, in order: name, created by a module while flying.
  const std::vector<std::pair<std::string, bool>> &created() const { return created_; }
  int keys_consumed() const { return keys_consumed_; }
  int keys_ignored() const { return keys_ignored_; }

 private:
  std::string time_tag() const;
  report::Track &track_of(const std::string &name);
  void track_sample();
  void update_figures(const Vessel &focus);
  void vessel_created(Vessel &v);
  void record_created(const Vessel &v, bool by_module);
  void mesh_list_changed(Vessel &v);
  static void sound_trampoline(int id, int slot, const char *what);
  void sound_event(int id, int slot, const std::string &what);

  World &world_;
  SoundHost *sound_;
  std::string dir_;
  report::EventLog events_;
  report::OutputFile host_log_, sound_log_;
  std::unique_ptr<report::Telemetry> telemetry_;
  std::vector<report::Track> tracks_;
  report::ReplayRecorder replay_;
  std::vector<std::pair<std::string, bool>> created_;
  bool flying_ = false;
  int keys_consumed_ = 0, keys_ignored_ = 0;
  std::map<std::string, int> sound_ids_;
  int pending_sound_id_ = -1;
  double next_sample_ = 0, next_track_ = 0;   // simulated times of the next rows [s]
  FlightFigures figures_;
  std::map<const Propellant *, double> last_mass_;   // of each propellant at the last sample [kg]
};

}  // namespace cli
}  // namespace sim
