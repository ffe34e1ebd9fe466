#include "sim/report/flight_recorder.h"

#include <algorithm>
#include <cmath>

#include "sim/report/number_text.h"
#include "sim/report/utf8_text.h"
#include "sim/scenario/flight_plan.h"
#include "sim/world/kept_figures.h"
#include "sim/world/kinematics.h"
#include "sim/world/vessel_prefetch.h"

namespace sim {
namespace report {
namespace {

const double kDeg = 180.0 / M_PI;

double total_propellant(const Vessel &v) {
  double m = 0;
  for (const auto &p : v.propellants) m += p->mass;
  return m;
}

// The engine runs while a main or hover thruster may give thrust: a thrust limit above zero
// and propellant to burn.
bool engine_running(const Vessel &v) {
  for (const auto &g : v.groups) {
    if (g->type != THGROUP_MAIN && g->type != THGROUP_HOVER) continue;
    for (const Thruster *t : g->thrusters)
      if (t->max0 > 0 && t->res && t->res->mass > 0) return true;
  }
  return false;
}

bool at_envelope_limit(const Vessel &v) { return *std::max_element(v.cw, v.cw + 4) >= kEnvelopeDrag; }

std::string csv_field(const std::string &text) {
  const std::string s = valid_utf8(text);
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Bit for bit: the same position gives the same altitude, place and contact.
bool same_place(const Vec3 &a, const Vec3 &b) { return same_bits(a, b); }

// A vessel without a module, thrusters or propellant has only the physics to change it, and the
// physics holds a landed vessel still: landed now and at its last record, in the same place, it
// has no new figure and no event (its drag coefficients are its class file's).
bool resting_as_recorded(const Vessel &v, bool was_landed, const Vec3 &last_pos) {
  return was_landed && !v.iface && v.landed && same_place(v.pos, last_pos) &&
         (!v.fitted() || (v.thrusters.empty() && v.propellants.empty()));
}

// The vessel's resources are the ones recorded, in that order.
bool same_resources(const Vessel &v, const std::vector<std::pair<const Propellant *, double>> &last) {
  if (last.size() != v.propellants.size()) return false;
  for (size_t k = 0; k < last.size(); ++k)
    if (last[k].first != v.propellants[k].get()) return false;
  return true;
}

std::string time_text(double simt) {
  std::string t;
  append_number(t, event_time(simt));
  return t;
}

}  // namespace

FlightRecorder::FlightRecorder(const std::string &tracks_path, EventLog &events)
    : events_(events), tracks_file_(tracks_path) {
  if (tracks_file_.open()) tracks_file_.append("t_s,vessel,lng_deg,lat_deg,alt_m\n");
}

void FlightRecorder::add(const World &w, const Vessel &v, bool from_scenario) {
  if (index_.count(&v)) return;
  Record r;
  Detail d;
  d.outcome.name = v.name;
  d.outcome.class_name = v.cls ? v.cls->name : "";
  d.outcome.from_scenario = from_scenario;
  d.outcome.created_at = event_time(w.simt);
  VesselFigures &f = d.outcome.figures;
  f.mass_start = f.mass_end = v.mass();
  f.propellant_start = f.propellant_end = total_propellant(v);
  r.max_altitude = altitude(v);
  r.max_airspeed = airspeed(v);
  for (const auto &p : v.propellants) r.last_mass.emplace_back(p.get(), p->mass);
  // the state it starts in is no event; what it does from here on is
  r.contact = scenario::ground_contact(v);
  r.landed = v.landed;
  r.envelope = at_envelope_limit(v);
  r.last_vspeed = scenario::vertical_speed(v);
  r.last_pos = v.pos;
  d.track.name = v.name;
  d.csv_name = csv_field(v.name);
  r.vessel = &v;
  index_.emplace(&v, records_.size());
  records_.push_back(std::move(r));
  details_.push_back(std::move(d));
  track_point(w, v, details_.back(), time_text(w.simt));
}

void FlightRecorder::remove(const Vessel &v) {
  auto it = index_.find(&v);
  if (it == index_.end()) return;
  Record &r = records_[it->second];
  VesselOutcome &o = details_[it->second].outcome;
  o.exists_at_end = false;
  o.landed = v.landed;
  o.contact_at_end = scenario::ground_contact(v);
  o.figures.mass_end = v.mass();
  o.figures.propellant_end = total_propellant(v);
  r.vessel = nullptr;
  index_.erase(it);
}

void FlightRecorder::frame(const World &w) {
  const bool track_due = w.simt + 1e-9 >= next_track_;
  const std::string time = track_due ? time_text(w.simt) : std::string();
  // records follow the world's vessels in order, so the one after the last is nearly always the
  // next vessel's: the index is asked only when it is not
  size_t next = 0;
  // in a crowd, a moving vessel's record is asked for as the one before it is updated, as the
  // flight model does (vessel_prefetch.h); a resting vessel's first lines, asked for ahead, gave
  // the whole program nothing measurable for their instructions
  const bool crowd = w.vessels.size() >= kPrefetchCrowd;
  const std::unique_ptr<Vessel> *const end = w.vessels.data() + w.vessels.size();
  for (const std::unique_ptr<Vessel> *it = w.vessels.data(); it != end; ++it) {
    const Vessel &v = **it;
    if (next >= records_.size() || records_[next].vessel != &v) {
      auto found = index_.find(&v);
      if (found == index_.end()) continue;
      next = found->second;
    }
    const size_t i = next++;
    Record &r = records_[i];
    if (!resting_as_recorded(v, r.landed, r.last_pos)) {
      if (crowd && it + 1 != end) prefetch_flight(*it[1]);
      update(w, v, r, details_[i]);
    }
    if (track_due) track_point(w, v, details_[i], time);
  }
  // frames longer than the interval give one point each, not a backlog of points
  if (track_due)
    while (next_track_ <= w.simt + 1e-9) next_track_ += kTrackInterval;
}

void FlightRecorder::update(const World &w, const Vessel &v, Record &r, Detail &d) {
  r.max_altitude = std::max(r.max_altitude, altitude(v));
  r.max_airspeed = std::max(r.max_airspeed, airspeed_for_record(v));
  // resources are few, and nearly always the ones of the frame before, in the same order
  if (same_resources(v, r.last_mass)) {
    for (size_t k = 0; k < r.last_mass.size(); ++k) {
      double &before = r.last_mass[k].second;
      const double now = v.propellants[k]->mass;
      if (now < before) r.propellant_used += before - now;
      else r.propellant_added += now - before;
      before = now;
    }
    r.last_pos = v.pos;
    flight_events(w, v, r, d);
    return;
  }
  // one may have been deleted (a dropped tank) or added since
  for (const auto &p : v.propellants) {
    double before = p->mass;
    for (const auto &[q, m] : r.last_mass)
      if (q == p.get()) before = m;
    if (p->mass < before) r.propellant_used += before - p->mass;
    else r.propellant_added += p->mass - before;
  }
  r.last_mass.clear();
  for (const auto &p : v.propellants) r.last_mass.emplace_back(p.get(), p->mass);
  r.last_pos = v.pos;
  flight_events(w, v, r, d);
}

namespace {

// Where a vessel touched or came to rest, so that a campaign can chart impact and rest points.
void add_place(const Vessel &v, nlohmann::ordered_json &data) {
  if (!v.pos.allFinite()) return;
  double lng = 0, lat = 0;
  surface_coordinates(v, lng, lat);
  data["lng_deg"] = lng * kDeg;
  data["lat_deg"] = lat * kDeg;
}

}  // namespace

void FlightRecorder::flight_events(const World &w, const Vessel &v, Record &r, Detail &d) {
  // on the ground (as recorded) until out of contact for longer than a bounce
  const bool contact = scenario::ground_contact(v);
  const double vspeed = scenario::vertical_speed(v);
  // a frame cut short by a strike descended at the speed it began with, which the vessel's state
  // no longer shows; it struck the ground at that speed, within this frame or the next ones
  r.cut_vspeed = std::min(r.cut_vspeed, v.memory.cut_vspeed);
  if (!r.contact && contact) {
    const double struck = std::min(r.last_vspeed, r.cut_vspeed);
    r.cut_vspeed = 0.0;
    const bool impact = -struck > kImpactSpeed;
    nlohmann::ordered_json data = {{"vspeed_mps", struck}};
    add_place(v, data);
    event(w, d, impact ? "impact" : "touchdown", std::move(data));
    if (impact && d.outcome.impacts_total++ < static_cast<int>(kListedImpacts))
      d.outcome.impacts.push_back({event_time(w.simt), struck});
    r.contact = true;
  } else if (r.contact && contact) {
    r.airborne_since = -1;
  } else if (r.contact && r.airborne_since < 0) {
    r.airborne_since = w.simt;
  } else if (r.contact && w.simt - r.airborne_since >= kBounceTime) {
    event(w, d, "lift_off", {{"left_ground_s", event_time(r.airborne_since)}, {"alt_m", altitude(v)}});
    r.contact = false;
    r.airborne_since = -1;
  }
  r.last_vspeed = vspeed;

  if (v.landed && !r.landed) {
    nlohmann::ordered_json data = {{"mass_kg", v.mass()}};
    add_place(v, data);
    event(w, d, "landed", std::move(data));
  }
  r.landed = v.landed;

  const bool engine = engine_running(v);
  const bool envelope = at_envelope_limit(v);
  if (envelope != r.envelope)
    event(w, d, envelope ? "envelope_limit_entered" : "envelope_limit_left",
          {{"airspeed_mps", airspeed(v)}, {"alt_m", altitude(v)}, {"cw_max", *std::max_element(v.cw, v.cw + 4)}});
  if (envelope && !r.envelope && d.outcome.envelope_limits_total++ < static_cast<int>(kListedImpacts))
    d.outcome.envelope_limits.push_back({event_time(w.simt), airspeed(v), altitude(v)});
  r.envelope = envelope;
  // at the envelope limit the engine's thrust is withheld, not stopped: its state waits
  if (!envelope && engine != r.engine) {
    event(w, d, engine ? "engine_start" : "engine_stop", {{"propellant_kg", total_propellant(v)}});
    r.engine = engine;
  }
}

void FlightRecorder::event(const World &w, const Detail &d, const char *type, nlohmann::ordered_json data) {
  events_.add(w.frame, w.simt, type, d.outcome.name, std::move(data));
}

void FlightRecorder::track_point(const World &w, const Vessel &v, Detail &d, const std::string &time) {
  if (!v.pos.allFinite()) return;   // a vessel the physics has lost has no place on the map
  if (!d.place_made || !same_place(v.pos, d.place_pos)) {
    double lng = 0, lat = 0;
    surface_coordinates(v, lng, lat);
    d.place = {lng * kDeg, lat * kDeg, altitude(v)};
    d.place_text.clear();
    (d.place_text += ',') += d.csv_name;
    for (double x : d.place) append_number(d.place_text += ',', x);
    d.place_text += '\n';
    d.place_pos = v.pos;
    d.place_made = true;
  }
  const std::array<double, 4> p = {event_time(w.simt), d.place[0], d.place[1], d.place[2]};
  if (tracks_file_.open()) {
    tracks_file_.append(time);
    tracks_file_.append(d.place_text);
    tracks_file_.flush_if_full();
  }
  // a full track keeps every other point and from then on half as many
  if (d.track_seen++ % d.track_stride == 0) {
    if (d.track.points.size() == kTrackPoints) {
      size_t k = 0;
      for (size_t i = 0; i < d.track.points.size(); i += 2) d.track.points[k++] = d.track.points[i];
      d.track.points.resize(k);
      d.track_stride *= 2;
    }
    d.track.points.push_back(p);
  }
  d.last_point = p;
}

std::vector<VesselOutcome> FlightRecorder::outcomes() const {
  std::vector<VesselOutcome> out;
  out.reserve(records_.size());
  for (size_t i = 0; i < records_.size(); ++i) {
    out.push_back(details_[i].outcome);
    VesselFigures &f = out.back().figures;
    const Record &r = records_[i];
    f.max_altitude = r.max_altitude;
    f.max_airspeed = r.max_airspeed;
    f.propellant_used = r.propellant_used;
    f.propellant_added = r.propellant_added;
  }
  for (const auto &[v, i] : index_) {
    VesselOutcome &o = out[i];
    o.exists_at_end = true;
    o.landed = v->landed;
    o.contact_at_end = scenario::ground_contact(*v);
    o.figures.mass_end = v->mass();
    o.figures.propellant_end = total_propellant(*v);
  }
  return out;
}

std::vector<Track> FlightRecorder::tracks() const {
  std::vector<Track> out;
  out.reserve(details_.size());
  for (const Detail &d : details_) {
    out.push_back(d.track);
    // the latest point always shows where the vessel ended
    if (d.track_seen > 0 && (d.track.points.empty() || d.track.points.back() != d.last_point))
      out.back().points.push_back(d.last_point);
  }
  return out;
}

}  // namespace report
}  // namespace sim
