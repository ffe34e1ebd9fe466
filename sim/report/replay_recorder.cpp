#include "sim/report/replay_recorder.h"

#include <algorithm>
#include <cmath>

#include "sim/world/animation_transforms.h"
#include "sim/world/kinematics.h"

namespace sim {
namespace report {
namespace {

const double kTimeSlack = 1e-9;   // a sample due at t is taken at t minus rounding [s]

double rounded(double v, double step) {
  if (!std::isfinite(v)) return NAN;
  const double per_unit = std::round(1.0 / step);   // dividing keeps the shortest decimal text
  return std::round(v * per_unit) / per_unit;
}

nlohmann::json number(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

nlohmann::json vec(const VECTOR3 &v) { return {v.x, v.y, v.z}; }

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
  if (times_.size() >= max_frames_) thin_out();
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
  for (Track &t : tracks_)
    if (t.open)
      t.open = std::any_of(w.vessels.begin(), w.vessels.end(),
                           [&](const auto &v) { return v.get() == t.vessel && v->name == t.name; });
  times_.push_back(w.simt);
  const double r = w.planet.radius;
  for (const auto &vp : w.vessels) {
    const Vessel &v = *vp;
    Track &t = track_for(v);
    const size_t set = mesh_set(t, v);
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
    t.frames.push_back(static_cast<double>(set));
    for (double x : {east, altitude(v), north}) t.frames.push_back(rounded(x, 0.01));
    for (double x : {q.x(), q.y(), q.z(), q.w()}) t.frames.push_back(rounded(x, 1e-4));
    for (const auto &c : v.components) t.frames.push_back(rounded(component_fraction(v, *c), 1e-3));
  }
}

ReplayRecorder::Track &ReplayRecorder::track_for(const Vessel &v) {
  for (Track &t : tracks_)
    if (t.open && t.vessel == &v && t.name == v.name) return t;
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
  tracks_.push_back(std::move(t));
  return tracks_.back();
}

size_t ReplayRecorder::mesh_set(Track &t, const Vessel &v) {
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
  meshes_[m.name] = {{"groups", std::move(groups)}, {"materials", std::move(materials)}};
}

nlohmann::json ReplayRecorder::to_json() const {
  nlohmann::json vessels = nlohmann::json::array();
  for (const Track &t : tracks_) {
    nlohmann::json sets = nlohmann::json::array();
    for (const auto &s : t.sets) {
      nlohmann::json list = nlohmann::json::array();
      for (const MeshUse &u : s) list.push_back({{"mesh", u.mesh}, {"offset", {u.offset[0], u.offset[1], u.offset[2]}}});
      sets.push_back(std::move(list));
    }
    nlohmann::json frames = nlohmann::json::array();
    for (size_t i = 0; i + t.stride <= t.frames.size(); i += t.stride) {
      // a vessel at rest (a store on the ground) repeats its frame: 0 stands for the one before
      if (i > 0 && std::equal(t.frames.begin() + i, t.frames.begin() + i + t.stride, t.frames.begin() + i - t.stride)) {
        frames.push_back(0);
        continue;
      }
      nlohmann::json f = nlohmann::json::array();
      for (size_t k = 0; k < t.stride; ++k) f.push_back(number(t.frames[i + k]));
      frames.push_back(std::move(f));
    }
    vessels.push_back({{"name", t.name}, {"class", t.class_name}, {"first", t.first}, {"sets", std::move(sets)},
                       {"components", t.components}, {"frames", std::move(frames)}});
  }
  nlohmann::json times = nlohmann::json::array();
  for (double x : times_) times.push_back(rounded(x, 1e-3));
  return {{"focus", focus_}, {"interval", interval_}, {"times", std::move(times)}, {"meshes", meshes_},
          {"vessels", std::move(vessels)}};
}

}  // namespace report
}  // namespace sim
