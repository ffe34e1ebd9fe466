// What the 3-D replay shows, sampled while the world flies: every vessel's position and attitude
// on a flat map around the first focus vessel's starting point, the meshes it carries, and how
// far each of its animation components has gone. At most `max_frames` samples are kept whatever
// the run's length, and at most kReplayVesselFrames vessel-frames whatever the vessel count
// (so a crowd's page and memory stay bounded): when they are full, every other one is dropped
// and the spacing doubles.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/world/world.h"

namespace sim {
namespace report {

const size_t kReplayVesselFrames = 40000;   // samples times vessels kept, beyond a few samples
const size_t kReplayMinFrames = 16;         // kept however many vessels fly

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
  // Written piece by piece, so that no copy of the whole is held; "</" is written "<\\/" (the
  // same text in JSON), so that the data can stand inside a script element.
  void write_json(std::ostream &out) const;
  // The same data parsed back.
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
    // the vessel's meshes at the last sample and the set they were: most samples find them so
    std::vector<std::pair<const MeshTemplate *, Vec3>> last_meshes;
    size_t last_set = SIZE_MAX;
    nlohmann::json components;                 // definitions, as the page animates them
    size_t stride;                             // numbers per frame
    std::vector<double> frames;
    unsigned long seen = 0;                    // the last sample that found its vessel in the world
    // the position and attitude numbers of its last sample, and the pose they were worked out for
    bool placed = false;
    std::array<double, 7> place{};
    Vec3 placed_pos = Vec3::Zero();
    Mat3 placed_rot = Mat3::Identity();
  };
  static void put_frames(std::ostream &out, const Track &t);


  void record(const World &w);
  Track &new_track(const Vessel &v);
  static bool same_pose(const Vessel &v, const Track &t);
  void place(const World &w, const Vessel &v, Track &t) const;
  size_t mesh_set(Track &t, const Vessel &v);
  size_t mesh_set_of(Track &t, const Vessel &v);   // found among the sets, or added
  void add_mesh(const MeshTemplate &m);
  void thin_out();

  size_t max_frames_;
  double interval_;
  double next_ = 0.0;
  bool have_origin_ = false;
  double lng0_ = 0.0, lat0_ = 0.0;
  std::vector<double> times_;
  std::vector<Track> tracks_;
  std::unordered_map<const Vessel *, size_t> open_;   // the open track of each vessel in the world
  static constexpr size_t kNoTrack = SIZE_MAX;
  unsigned long sample_mark_ = 0;                     // counts the samples taken
  std::vector<size_t> slots_;                         // each vessel's open track this sample, by place
  std::string focus_;
  std::map<std::string, std::string> meshes_;   // each mesh as the page's JSON text, made once
};

}  // namespace report
}  // namespace sim
