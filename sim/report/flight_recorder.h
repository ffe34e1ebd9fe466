// What every vessel does, recorded each frame: its figures for the summary, its flight events
// (lift-off, touchdown or impact, landed, engine start and stop, envelope limit entered and
// left) and its ground track, streamed to tracks.csv with a bounded copy kept for the report.
// Records are found by vessel through a hash, so a frame costs the same per vessel with ten or
// ten thousand vessels; a passive vessel resting where it rested the frame before has nothing new
// to record and is passed over.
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
  // What a frame reads and writes of a vessel's record, small and kept together: with thousands
  // of vessels each frame reads every record.
  struct Record {
    const Vessel *vessel = nullptr;   // null once the vessel is gone
    Vec3 last_pos = Vec3::Zero();     // where the vessel was when last recorded
    bool contact = false, landed = false, engine = false, envelope = false;
    double airborne_since = -1;       // contact lost at, not yet a lift-off [s]
    double last_vspeed = 0;           // on the frame before [m/s]
    double cut_vspeed = 0;            // the descent a strike cut short since the last contact [m/s]
    double max_altitude = 0, max_airspeed = 0;          // [m], [m/s]
    double propellant_used = 0, propellant_added = 0;   // [kg]
    std::vector<std::pair<const Propellant *, double>> last_mass;
  };
  // The rest of a vessel's record: read when it has an event or a track point, and at the end.
  struct Detail {
    VesselOutcome outcome;            // its figures' extremes and sums live in the Record
    Track track;
    size_t track_stride = 1, track_seen = 0;
    std::array<double, 4> last_point{};
    std::string csv_name;             // the name as tracks.csv writes it
    // a track line's text after its time, and the place it shows, kept for the position it was
    // made from: a vessel at rest writes the same text each time
    bool place_made = false;
    Vec3 place_pos = Vec3::Zero();
    std::array<double, 3> place{};    // lng, lat [deg], alt [m]
    std::string place_text;
  };

  void update(const World &w, const Vessel &v, Record &r, Detail &d);
  void flight_events(const World &w, const Vessel &v, Record &r, Detail &d);
  void track_point(const World &w, const Vessel &v, Detail &d, const std::string &time_text);
  void event(const World &w, const Detail &d, const char *type, nlohmann::ordered_json data = {});

  EventLog &events_;
  TextFile tracks_file_;
  std::vector<Record> records_;
  std::vector<Detail> details_;     // by the same index
  std::unordered_map<const Vessel *, size_t> index_;
  double next_track_ = 0;
};

}  // namespace report
}  // namespace sim
