// What the 3-D replay shows, sampled while the world flies: every vessel's position and attitude
// on a flat map around the first focus vessel's starting point, the meshes it carries, and how
// far each of its animation components has gone. At most `max_frames` samples are kept whatever
// the run's length: when they are full, every other one is dropped and the spacing doubles.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/world/world.h"

namespace sim {
namespace report {

class ReplayRecorder {
 public:
  explicit ReplayRecorder(size_t max_frames = 2000, double first_interval = 0.05);

  // Records the world's vessels when a sample is due; call once per frame.
  void sample(const World &w);
  // Records the world as it ends, if it has moved on since the last sample.
  void finish(const World &w);

  size_t frames() const { return times_.size(); }
  double interval() const { return interval_; }

  // The replay's data for the page. Positions are metres east, up and north of the origin
  // (the simulator's left-handed frame), attitudes quaternions (x, y, z, w) from the vessel
  // frame to that local frame; each frame of a vessel is [mesh set, x, y, z, qx, qy, qz, qw,
  // the fraction of each animation component], or 0 where it repeats the frame before.
  nlohmann::json to_json() const;

 private:
  struct MeshUse {
    std::string mesh;
    double offset[3];
    bool operator==(const MeshUse &o) const;
  };
  struct Track {
    const Vessel *vessel;
    std::string name, class_name;
    size_t first;                              // index of its first sample in times_
    bool open = true;                          // still in the world
    std::vector<std::vector<MeshUse>> sets;    // mesh lists it has had
    nlohmann::json components;                 // definitions, as the page animates them
    size_t stride;                             // numbers per frame
    std::vector<double> frames;
  };

  void record(const World &w);
  Track &track_for(const Vessel &v);
  size_t mesh_set(Track &t, const Vessel &v);
  void add_mesh(const MeshTemplate &m);
  void thin_out();

  size_t max_frames_;
  double interval_;
  double next_ = 0.0;
  bool have_origin_ = false;
  double lng0_ = 0.0, lat0_ = 0.0;
  std::vector<double> times_;
  std::vector<Track> tracks_;
  std::string focus_;
  std::map<std::string, nlohmann::json> meshes_;
};

}  // namespace report
}  // namespace sim
