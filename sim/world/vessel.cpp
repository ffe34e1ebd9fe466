#include "sim/world/vessel.h"

#include <algorithm>

#include "sim/world/record_pool.h"

namespace sim {

Vessel::Vessel(World &w, std::string n, const VesselClass *c) : world(w), name(std::move(n)), cls(c) {
  contact = {{touchdown[0]}, {touchdown[1]}, {touchdown[2]}};
  contact_reach = farthest_reach(contact);
}

Vessel::~Vessel() = default;

namespace {

// Under the address sanitizer each record is the system's own allocation, so that it still
// tells a record used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
const bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)   // clang's way of telling
const bool kPooled = false;
#else
const bool kPooled = true;
#endif
#else
const bool kPooled = true;
#endif

// Never destroyed: a record may be given back while the program ends.
RecordPool &records() {
  static RecordPool *pool = new RecordPool(sizeof(Vessel), alignof(Vessel));
  return *pool;
}

}  // namespace

void *Vessel::operator new(std::size_t size, std::align_val_t align) {
  if (kPooled && size == sizeof(Vessel)) return records().take();
  return ::operator new(size, align);
}

void Vessel::operator delete(void *record, std::size_t size, std::align_val_t align) noexcept {
  if (kPooled && size == sizeof(Vessel)) return records().give_back(record);
  ::operator delete(record, align);   // the unsized form: not every compiler declares the sized one by default
}

Propellant *Vessel::default_propellant() const { return propellants.empty() ? nullptr : propellants.front().get(); }

ThrusterGroup *Vessel::group(THGROUP_TYPE type) const {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= kIndexedGroupTypes) {
    for (const auto &g : groups)
      if (g->type == type) return g.get();
    return nullptr;
  }
  if (groups_indexed_ != groups.size()) {
    std::fill(std::begin(group_of_), std::end(group_of_), nullptr);
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {   // backwards: the first one stays
      const int k = static_cast<int>((*g)->type);
      if (k >= 0 && k < kIndexedGroupTypes) group_of_[k] = g->get();
    }
    groups_indexed_ = groups.size();
  }
  return group_of_[t];
}

Thruster *Vessel::thruster(THRUSTER_HANDLE h) const {
  for (const auto &t : thrusters)
    if (t.get() == h) return t.get();
  return nullptr;
}

Propellant *Vessel::propellant(PROPELLANT_HANDLE h) const {
  for (const auto &p : propellants)
    if (p.get() == h) return p.get();
  return nullptr;
}

int Vessel::thruster_index(const Thruster *t) const {
  for (size_t i = 0; i < thrusters.size(); ++i)
    if (thrusters[i].get() == t) return static_cast<int>(i);
  return -1;
}

int Vessel::propellant_index(const Propellant *p) const {
  for (size_t i = 0; i < propellants.size(); ++i)
    if (propellants[i].get() == p) return static_cast<int>(i);
  return -1;
}

}  // namespace sim
