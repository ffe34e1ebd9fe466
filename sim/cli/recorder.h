// Everything one run records while it flies: the world's and the sound add-on's events, the
// host and sound logs, the focus vessel's telemetry, and every vessel's figures, flight events
// and ground track.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/report/event_log.h"
#include "sim/report/flight_recorder.h"
#include "sim/report/output_file.h"
#include "sim/report/replay_recorder.h"
#include "sim/report/telemetry.h"
#include "sim/scenario/scenario.h"
#include "sim/world/sound_host.h"
#include "sim/world/world.h"

namespace sim {
namespace cli {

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
  // `columns`: telemetry.csv's, in order (empty: all).
  void scenario_ready(const Vessel &focus, const std::vector<std::string> &columns = {});
  // Once per frame: the focus vessel's telemetry at its interval (0: every frame), every
  // vessel's figures and events, the tracks at theirs.
  void sample(const Vessel &focus, double telemetry_interval);
  // `vessel`: the one the action acts on.
  void plan_action(const scenario::Action &a, const std::string &vessel);
  // Writes out what is still buffered.
  void flush();
  // The first failed write of a file it streams ("<file>: <reason>"), empty while all worked.
  std::string write_error() const;
  // Whether write_error() has anything to say: cheap enough to ask every frame.
  bool write_failed() const;
  // Writes the streamed files out whole and gives them their final names: each one committed
  // goes to `written` (its name in the folder), each failure's message to `errors`.
  void commit(std::vector<std::string> &written, std::vector<std::string> &errors);

  report::EngineSound engine_sound(const Vessel &v) const;
  const report::Telemetry &telemetry() const { return *telemetry_; }
  const report::FlightRecorder &flight() const { return flight_; }
  const report::EventLog &events() const { return events_; }
  // The replay's data, its last frame the world as it is now.
  // The 3-D replay's data as JSON text, completed with the end state.
  void write_replay_json(std::ostream &out) const;
  int keys_consumed() const { return keys_consumed_; }
  int keys_ignored() const { return keys_ignored_; }

 private:
  std::string time_tag() const;
  void vessel_created(Vessel &v);
  void record_created(const Vessel &v, bool by_module);
  void mesh_list_changed(Vessel &v);
  static void sound_trampoline(int id, int slot, const char *what);
  void sound_event(int id, int slot, const std::string &what);

  World &world_;
  SoundHost *sound_;
  std::string dir_;
  report::EventLog events_;
  report::FlightRecorder flight_;
  report::OutputFile host_log_, sound_log_;
  std::unique_ptr<report::Telemetry> telemetry_;
  std::vector<std::string> placing_;   // the scenario's ships, until they are placed
  mutable report::ReplayRecorder replay_;   // completed with the end state when read
  bool flying_ = false;
  int keys_consumed_ = 0, keys_ignored_ = 0;
  std::map<std::string, int> sound_ids_;    // vessel name -> the add-on's id
  std::map<int, std::string> sound_names_;  // and back
  int pending_sound_id_ = -1;
  mutable const Vessel *sound_of_ = nullptr;   // engine_sound's last vessel and its add-on id
  mutable int sound_id_of_ = -1;
  // the start sound's and second loop's playing state as last read: the add-on changes a slot's
  // playing state only with an event (play, stop, end) or a load, so it holds until the next
  mutable bool one_shots_known_ = false;
  mutable bool start_playing_ = false, engine2_playing_ = false;
  double next_sample_ = 0;   // simulated time of the next telemetry row [s]
};

}  // namespace cli
}  // namespace sim
