// A vessel's list of one kind of fitting: its thrusters, propellant resources, thruster groups or
// control surfaces. Anyone may read the list and take fittings off it; only the vessel adds to it
// (Vessel::add_thruster and the like), so that the vessel knows, from one flag beside what every
// frame reads, that it never had a fitting at all (Vessel::fitted).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace sim {

class Vessel;

template <typename T>
class Fittings {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;
  using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

  Fittings() = default;
  // nor is one list handed whole to another vessel, which would not know it was fitted
  Fittings(const Fittings &) = delete;
  Fittings &operator=(const Fittings &) = delete;

  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  const T *data() const { return items_.data(); }
  const T &operator[](size_t i) const { return items_[i]; }
  const T &front() const { return items_.front(); }
  const T &back() const { return items_.back(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const_reverse_iterator rbegin() const { return items_.rbegin(); }
  const_reverse_iterator rend() const { return items_.rend(); }

  const_iterator erase(const_iterator at) { return items_.erase(at); }
  void clear() { items_.clear(); }

 private:
  friend class Vessel;
  T &add(T item) { return items_.emplace_back(std::move(item)); }

  std::vector<T> items_;
};

}  // namespace sim
