#include "sim/report/replay_recorder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <sstream>

#include "sim/report/number_text.h"
#include "sim/world/animation_transforms.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace report {
namespace {

// JSON text that can stand inside a script element: "</" would end the element early.
void put_json(std::ostream &out, const nlohmann::json &j) {
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (size_t p = text.find("</"); p != std::string::npos; p = text.find("</", p + 3)) text.replace(p, 2, "<\\/");
  out << text;
}


const double kTimeSlack = 1e-9;   // a sample due at t is taken at t minus rounding [s]

double rounded(double v, double step) {
  if (!std::isfinite(v)) return NAN;
  const double per_unit = std::round(1.0 / step);   // dividing keeps the shortest decimal text
  return std::round(v * per_unit) / per_unit;
}


nlohmann::json vec(const VECTOR3 &v) { return {v.x, v.y, v.z}; }

// What a frame's numbers are rounded to (see record and place): the mesh set a whole number,
// the position to the centimetre, the attitude to 1e-4, the components' fractions to 1e-3.
const double kPlaceStep = 0.01, kAttitudeStep = 1e-4, kFractionStep = 1e-3;
int frame_decimals(size_t slot) { return slot == 0 ? 0 : slot < 4 ? 2 : slot < 8 ? 4 : 3; }

// A mesh group as the page draws it: shared corner positions [m] and triangles.
nlohmann::json group_json(const mesh::Group &g, int material) {
  std::vector<double> pos;
  std::vector<unsigned> index;
  std::map<std::array<double, 3>, unsigned> seen;
  for (const auto &t : g.triangles)
    for (unsigned k : t) {
      const auto &p = g.vertices[k].pos;
      const std::array<double, 3> q = {rounded(p[0], 1e-4), rounded(p[1], 1e-4), rounded(p[2], 1e-4)};
      auto it = seen.find(q);
      if (it == seen.end()) {
        it = seen.emplace(q, static_cast<unsigned>(seen.size())).first;
        pos.insert(pos.end(), q.begin(), q.end());
      }
      index.push_back(it->second);
    }
  return {{"m", material}, {"v", pos}, {"i", index}};
}

}  // namespace

bool ReplayRecorder::MeshUse::operator==(const MeshUse &o) const {
  return mesh == o.mesh && std::equal(offset, offset + 3, o.offset);
}

ReplayRecorder::ReplayRecorder(size_t max_frames, double first_interval)
    : max_frames_(std::max<size_t>(max_frames, 2)), interval_(first_interval) {}

void ReplayRecorder::sample(const World &w) {
  if (w.simt + kTimeSlack < next_) return;
  const size_t crowd = std::max(kReplayMinFrames, kReplayVesselFrames / std::max<size_t>(1, w.vessels.size()));
  if (times_.size() >= std::min(max_frames_, crowd)) thin_out();
  record(w);
  while (next_ <= w.simt + kTimeSlack) next_ += interval_;
}

void ReplayRecorder::finish(const World &w) {
  if (!times_.empty() && w.simt <= times_.back() + kTimeSlack) return;
  if (times_.size() >= max_frames_) {
    // the end replaces the last sample rather than thinning the whole recording
    times_.pop_back();
    for (Track &t : tracks_) {
      if (t.frames.size() >= t.stride && t.first + t.frames.size() / t.stride > times_.size())
        t.frames.resize(t.frames.size() - t.stride);
    }
  }
  record(w);
}

void ReplayRecorder::thin_out() {
  std::vector<double> kept;
  for (size_t k = 0; k < times_.size(); k += 2) kept.push_back(times_[k]);
  times_ = std::move(kept);
  for (Track &t : tracks_) {
    std::vector<double> frames;
    size_t first = 0;
    bool any = false;
    const size_t n = t.frames.size() / t.stride;
    for (size_t i = 0; i < n; ++i) {
      const size_t k = t.first + i;
      if (k % 2) continue;
      if (!any) first = k / 2;
      any = true;
      frames.insert(frames.end(), t.frames.begin() + i * t.stride, t.frames.begin() + (i + 1) * t.stride);
    }
    t.frames = std::move(frames);
    t.first = any ? first : times_.size();
  }
  interval_ *= 2;
  if (!times_.empty()) next_ = times_.back() + interval_;
}

void ReplayRecorder::record(const World &w) {
  if (!have_origin_ && w.focus && w.focus->pos.allFinite()) {
    surface_coordinates(*w.focus, lng0_, lat0_);
    focus_ = w.focus->name;
    have_origin_ = true;
  }
  // a track stays open while its vessel is in the world under its name (an address may be
  // reused): each vessel marks its open track seen in this sample, and the others are closed
  ++sample_mark_;
  slots_.clear();
  for (const auto &v : w.vessels) {
    auto it = open_.find(v.get());
    const bool same = it != open_.end() && tracks_[it->second].name == v->name;
    if (same) tracks_[it->second].seen = sample_mark_;
    slots_.push_back(same ? it->second : kNoTrack);
  }
  for (auto it = open_.begin(); it != open_.end();) {
    Track &t = tracks_[it->second];
    t.open = t.seen == sample_mark_;
    it = t.open ? std::next(it) : open_.erase(it);
  }
  times_.push_back(w.simt);
  for (size_t k = 0; k < w.vessels.size(); ++k) {
    const Vessel &v = *w.vessels[k];
    Track &t = slots_[k] == kNoTrack ? new_track(v) : tracks_[slots_[k]];
    const size_t set = mesh_set(t, v);
    if (!t.placed || !same_pose(v, t)) place(w, v, t);
    t.frames.push_back(static_cast<double>(set));
    t.frames.insert(t.frames.end(), t.place.begin(), t.place.end());
    for (const auto &c : v.components) t.frames.push_back(rounded(component_fraction(v, *c), kFractionStep));
  }
}

// A vessel at rest samples the same pose again and again: its numbers are worked out only when
// its position or attitude moved, bit for bit.
bool ReplayRecorder::same_pose(const Vessel &v, const Track &t) {
  return same_bits(v.pos, t.placed_pos) && std::memcmp(v.rot.data(), t.placed_rot.data(), sizeof(double) * 9) == 0;
}

void ReplayRecorder::place(const World &w, const Vessel &v, Track &t) const {
  const double r = w.planet.radius;
  double lng = 0, lat = 0;
  surface_coordinates(v, lng, lat);
  const double east = std::remainder(lng - lng0_, 2 * M_PI) * r * std::cos(lat0_);
  const double north = (lat - lat0_) * r;
  const Horizon h = horizon_at(v.pos);
  Mat3 level;
  level.col(0) = h.east;
  level.col(1) = h.up;
  level.col(2) = h.north;
  const Eigen::Quaterniond q(Mat3(level.transpose() * v.rot));
  t.place = {rounded(east, kPlaceStep),      rounded(altitude(v), kPlaceStep), rounded(north, kPlaceStep),
             rounded(q.x(), kAttitudeStep), rounded(q.y(), kAttitudeStep),    rounded(q.z(), kAttitudeStep),
             rounded(q.w(), kAttitudeStep)};
  t.placed_pos = v.pos;
  t.placed_rot = v.rot;
  t.placed = true;
}

ReplayRecorder::Track &ReplayRecorder::new_track(const Vessel &v) {
  Track t;
  t.vessel = &v;
  t.name = v.name;
  t.class_name = v.cls ? v.cls->name : "";
  t.first = times_.size() - 1;
  t.components = nlohmann::json::array();
  for (const auto &c : v.components) {
    nlohmann::json d = {{"parent", -1}};
    for (size_t k = 0; k < v.components.size(); ++k)
      if (v.components[k].get() == c->parent) d["parent"] = k;
    const MGROUP_TRANSFORM *m = c->trans;
    if (m) {
      d["mesh"] = m->mesh;
      d["groups"] = std::vector<UINT>(m->grp, m->grp + (m->grp ? m->ngrp : 0));
      if (m->Type() == MGROUP_TRANSFORM::ROTATE) {
        const auto &r = static_cast<const MGROUP_ROTATE &>(*m);
        d.update({{"type", "r"}, {"ref", vec(r.ref)}, {"axis", vec(r.axis)}, {"angle", r.angle}});
      } else if (m->Type() == MGROUP_TRANSFORM::TRANSLATE) {
        d.update({{"type", "t"}, {"shift", vec(static_cast<const MGROUP_TRANSLATE &>(*m).shift)}});
      }
    }
    t.components.push_back(std::move(d));
  }
  t.stride = 8 + v.components.size();
  open_[&v] = tracks_.size();
  tracks_.push_back(std::move(t));
  return tracks_.back();
}

size_t ReplayRecorder::mesh_set(Track &t, const Vessel &v) {
  bool same = t.last_set != SIZE_MAX && t.last_meshes.size() == v.meshes.size();
  for (size_t i = 0; same && i < v.meshes.size(); ++i)
    same = t.last_meshes[i].first == v.meshes[i].mesh && t.last_meshes[i].second == v.meshes[i].offset;
  if (same) return t.last_set;
  t.last_meshes.clear();
  for (const MeshEntry &e : v.meshes) t.last_meshes.emplace_back(e.mesh, e.offset);
  t.last_set = mesh_set_of(t, v);
  return t.last_set;
}

size_t ReplayRecorder::mesh_set_of(Track &t, const Vessel &v) {
  std::vector<MeshUse> uses;
  for (const MeshEntry &e : v.meshes) {
    if (!e.mesh || !e.mesh->found) continue;
    add_mesh(*e.mesh);
    uses.push_back({e.mesh->name, {e.offset.x(), e.offset.y(), e.offset.z()}});
  }
  for (size_t k = t.sets.size(); k-- > 0;)
    if (t.sets[k] == uses) return k;
  t.sets.push_back(std::move(uses));
  return t.sets.size() - 1;
}

void ReplayRecorder::add_mesh(const MeshTemplate &m) {
  if (meshes_.count(m.name)) return;
  nlohmann::json groups = nlohmann::json::array(), materials = nlohmann::json::array();
  for (const auto &g : m.geometry.groups) groups.push_back(group_json(g, g.material - 1));
  for (const auto &mat : m.geometry.materials) {
    nlohmann::json c = nlohmann::json::array();
    for (float x : mat.diffuse) c.push_back(rounded(x, 1e-3));
    materials.push_back(std::move(c));
  }
  std::ostringstream text;
  put_json(text, {{"groups", std::move(groups)}, {"materials", std::move(materials)}});
  meshes_[m.name] = text.str();
}


// The frames as number text straight from the track (a tree of them would outweigh the rest of
// the page's data); a non-finite number is null. The text is made in memory a block at a time:
// a stream's write for every few bytes would cost more than the numbers.
void ReplayRecorder::put_frames(std::ostream &out, const Track &t) {
  const size_t kBlock = 1 << 16;   // bytes gathered before they go to the stream
  std::string text;
  text.reserve(kBlock + t.stride * (kNumberChars + 1) + 4);
  char buf[kFixedRoom];   // put_decimal's room
  for (size_t i = 0; i + t.stride <= t.frames.size(); i += t.stride) {
    if (i > 0) text += ',';
    // a vessel at rest (a store on the ground) repeats its frame: 0 stands for the one before
    if (i > 0 && std::equal(t.frames.begin() + i, t.frames.begin() + i + t.stride, t.frames.begin() + i - t.stride)) {
      text += '0';
    } else {
      text += '[';
      for (size_t k = 0; k < t.stride; ++k) {
        if (k) text += ',';
        const double x = t.frames[i + k];
        if (std::isfinite(x)) text.append(buf, put_decimal(buf, x, frame_decimals(k)));
        else text += "null";
      }
      text += ']';
    }
    if (text.size() >= kBlock) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ReplayRecorder::write_json(std::ostream &out) const {
  nlohmann::json times = nlohmann::json::array();
  for (double x : times_) times.push_back(rounded(x, 1e-3));
  out << "{\"focus\":";
  put_json(out, focus_);
  out << ",\"interval\":";
  put_json(out, interval_);
  out << ",\"times\":";
  put_json(out, times);
  out << ",\"meshes\":{";
  for (auto it = meshes_.begin(); it != meshes_.end(); ++it) {
    if (it != meshes_.begin()) out << ',';
    put_json(out, it->first);
    out << ':' << it->second;
  }
  out << '}';
  out << ",\"vessels\":[";
  for (size_t n = 0; n < tracks_.size(); ++n) {
    const Track &t = tracks_[n];
    nlohmann::json sets = nlohmann::json::array();
    for (const auto &s : t.sets) {
      nlohmann::json list = nlohmann::json::array();
      for (const MeshUse &u : s) list.push_back({{"mesh", u.mesh}, {"offset", {u.offset[0], u.offset[1], u.offset[2]}}});
      sets.push_back(std::move(list));
    }
    if (n) out << ',';
    std::string head;
    {
      std::ostringstream text;
      put_json(text, {{"name", t.name}, {"class", t.class_name}, {"first", t.first}, {"sets", std::move(sets)},
                      {"components", t.components}});
      head = text.str();
    }
    head.pop_back();   // the closing brace: the frames follow
    out << head << ",\"frames\":[";
    put_frames(out, t);
    out << "]}";
  }
  out << "]}";
}

nlohmann::json ReplayRecorder::to_json() const {
  std::ostringstream text;
  write_json(text);
  return nlohmann::json::parse(text.str());
}

}  // namespace report
}  // namespace sim
