// What every vessel does, recorded each frame: its figures for the summary, its flight events
// (lift-off, touchdown or impact, landed, engine start and stop, envelope limit entered and
// left) and its ground track, streamed to tracks.csv with a bounded copy kept for the report.
// Records are found by vessel through a hash, so a frame costs the same per vessel with ten or
// ten thousand vessels.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/report/event_log.h"
#include "sim/report/summary.h"
#include "sim/report/text_file.h"
#include "sim/world/world.h"

namespace sim {
namespace report {

// Ground track points of one vessel, thinned to a bounded count: [t_s, lng_deg, lat_deg, alt_m].
struct Track {
  std::string name;
  std::vector<std::array<double, 4>> points;
};

const size_t kTrackPoints = 256;      // kept per vessel for the report
const double kTrackInterval = 0.5;    // ground-track sample spacing [s simulated]
const double kImpactSpeed = 3.0;      // descent faster than this at contact is an impact [m/s]
const double kBounceTime = 0.5;       // out of contact shorter than this is a bounce, no lift-off [s]
const double kEnvelopeDrag = 100.0;   // drag coefficients this large mark a vessel held at its envelope limit

class FlightRecorder {
 public:
  // Tracks go to `tracks_path` (none if empty); flight events to `events`.
  FlightRecorder(const std::string &tracks_path, EventLog &events);

  // A vessel joins the record, placed and fuelled as it starts.
  void add(const World &w, const Vessel &v, bool from_scenario);
  void remove(const Vessel &v);
  // Per frame, after the step: figures and events of every vessel, and the tracks when due.
  void frame(const World &w);

  // Every vessel recorded, in the order they joined; figures of the vessels still there are
  // read from the world.
  std::vector<VesselOutcome> outcomes() const;
  std::vector<Track> tracks() const;
  void flush() { tracks_file_.flush(); }
  // The file written as it goes, to be committed or checked.
  TextFile &file() { return tracks_file_; }
  const TextFile &file() const { return tracks_file_; }

 private:
  struct Record {
    const Vessel *vessel = nullptr;   // null once the vessel is gone
    VesselOutcome outcome;
    std::vector<std::pair<const Propellant *, double>> last_mass;
    bool contact = false, landed = false, engine = false, envelope = false;
    double airborne_since = -1;       // contact lost at, not yet a lift-off [s]
    double last_vspeed = 0;           // on the frame before [m/s]
    double cut_vspeed = 0;            // the descent a strike cut short since the last contact [m/s]
    Track track;
    size_t track_stride = 1, track_seen = 0;
    std::array<double, 4> last_point{};
  };

  void update(const World &w, const Vessel &v, Record &r);
  void flight_events(const World &w, const Vessel &v, Record &r);
  void track_point(const World &w, const Vessel &v, Record &r);
  void event(const World &w, const Record &r, const char *type, nlohmann::ordered_json data = {});

  EventLog &events_;
  TextFile tracks_file_;
  std::vector<Record> records_;
  std::unordered_map<const Vessel *, size_t> index_;
  double next_track_ = 0;
};

}  // namespace report
}  // namespace sim
