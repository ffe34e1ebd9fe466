// Telemetry of one vessel: a row of named values per sample, written as CSV and kept for the
// report. Values that do not exist at a sample (a deleted propellant resource, a missing
// animation) are NaN and written as empty cells.
#pragma once

#include <string>
#include <vector>

#include "sim/report/output_file.h"
#include "sim/world/world.h"

namespace sim {
namespace report {

// The engine sound as the add-on holds it for the vessel.
struct EngineSound {
  bool start = false, engine = false, engine2 = false;  // playing
  int frequency = 0, volume = 0;                         // of the engine loop's latest play
};

const int kAnimationColumns = 19;

class Telemetry {
 public:
  // Columns are fixed from the vessel as it is now (its propellant resources).
  Telemetry(const Vessel &v, const std::string &csv_path);

  const std::vector<std::string> &columns() const { return columns_; }
  int column(const std::string &name) const;   // -1 if absent
  // Samples the vessel, writes the row and keeps it.
  void sample(const World &w, const Vessel &v, const EngineSound &sound);
  const std::vector<std::vector<double>> &rows() const { return rows_; }
  bool ok() const { return static_cast<bool>(out_); }

 private:
  std::vector<std::string> columns_;
  std::vector<const Propellant *> propellants_;
  OutputFile out_;
  std::vector<std::vector<double>> rows_;
  double last_rotor_phase_ = -1;
};

}  // namespace report
}  // namespace sim
