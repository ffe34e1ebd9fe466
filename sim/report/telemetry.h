// Telemetry of one vessel: a row of named values per sample, streamed to CSV as it is made, and
// a bounded, decimated copy kept for the report. Values that do not exist at a sample (a
// deleted propellant resource, a missing animation) are NaN and written as empty cells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/report/decimated_rows.h"
#include "sim/report/number_text.h"
#include "sim/report/text_file.h"
#include "sim/world/world.h"

namespace sim {
namespace report {

// The engine sound as the add-on holds it for the vessel.
struct EngineSound {
  bool start = false, engine = false, engine2 = false;  // playing
  int frequency = 0, volume = 0;                         // of the engine loop's latest play
};

// One telemetry column: its name (unit last: alt_m, airspeed_mps), unit, meaning, and the
// decimals it is written with (fixed per column: formatting stays cheap beside a step).
struct Column {
  std::string name, unit, meaning;
  int decimals = 6;
};

const int kAnimationColumns = 19;
const size_t kReportBuckets = 1024;   // the report draws at most twice this many rows

// Whether a column of that name can exist: a fixed column, or a propellant resource's
// (prop_main_kg, prop_tank<N>_kg).
bool known_column(const std::string &name);
// Every column a vessel with only its main resource has, in order; for suggestions and help.
std::vector<std::string> standard_columns();

class Telemetry {
 public:
  // Columns are fixed from the vessel as it is now (its propellant resources); east and north
  // are measured from where it is now. `chosen` names the columns telemetry.csv holds, in that
  // order (empty: every column); a propellant column the vessel lacks stays blank. The report's
  // copy keeps every column.
  Telemetry(const Vessel &v, const std::string &csv_path, const std::vector<std::string> &chosen = {});

  const std::vector<Column> &columns() const { return columns_; }
  // The columns telemetry.csv holds, in its order.
  std::vector<Column> written_columns() const;
  std::vector<std::string> column_names() const;
  int column(const std::string &name) const;   // -1 if absent
  // Samples the vessel and writes the row.
  void sample(const World &w, const Vessel &v, const EngineSound &sound);
  const DecimatedRows &kept() const { return kept_; }
  void flush() { csv_.flush(); }
  bool ok() const { return csv_.ok(); }
  // The file written as it goes, to be committed or checked.
  TextFile &file() { return csv_; }
  const TextFile &file() const { return csv_; }

 private:
  struct Cell;
  // The CSV line of the row just sampled, from the cells' text.
  void write_row();
  // The same with each cell's text moved as kMoves blocks of 16 bytes: two while a cell may be
  // longer than one block.
  template <int kMoves>
  void write_line();
  // A moved value's cell, written again at its column's D places if it now reads differently.
  // A column `kLarge` as a rule (1e8 or more at its places) keeps its text's upper digits.
  template <int D, bool kLarge>
  bool retext(Cell &c, double x);   // true if the text changed
  template <int D, bool kLarge>
  static void write_cell(Cell &c, int64_t key, double x);   // retext's new text of the value
  // of no value, or of one whose text may be longer than one block of the line's moves
  void write_marked(Cell &c, double x, int places);

  std::vector<Column> columns_;
  std::vector<int> written_;   // column of each CSV cell; -1: a chosen column the vessel lacks
  std::vector<std::string> written_names_;
  std::vector<const Propellant *> propellants_;
  std::vector<size_t> propellant_at_;   // where each was in the vessel's list at the last row
  double lng0_ = 0, lat0_ = 0, east_scale_ = 0, north_scale_ = 0;   // start point [rad], [m/rad]
  TextFile csv_;
  DecimatedRows kept_;
  std::vector<double> row_;          // this sample's values (the row before's while it is taken)
  // each column's latest text with the comma after it and what it was made from (72 bytes)
  struct Cell {
    int64_t key = 0;      // fixed_key of the value
    FixedUpperBlock upper;   // of the text, for the next value in the same block
    uint8_t length = 2;
    bool listed = false;   // in long_cells_
    char text[kFixedRoom] = {'0', ','};   // put_fixed_key's room; the row reads 32 bytes of it
  };
  std::vector<Cell> cells_;
  // The cells whose text may be longer than one block of the line's moves: only the off-path
  // writer makes such a text, and the line drops a cell from the list once its text is short.
  std::vector<Cell *> long_cells_;
  Cell blank_;                          // a chosen column the vessel lacks: no text, the comma
  std::vector<const Cell *> line_cells_;   // telemetry.csv's cells in its order
  bool every_column_ = false;   // telemetry.csv holds every column in order: its cells are cells_
  size_t line_room_ = 0;   // room for the longest row and the block moves past its end
  // A run of columns whose text seldom changes (the drag coefficients and flags; the camera and
  // sound): its cells' text kept joined, made again in a row where one of them changed.
  struct Run {
    size_t begin = 0, end = 0;   // its columns
    bool stale = true;
    std::unique_ptr<char[]> text;   // room for every cell's text moves
    size_t length = 0;
  };
  Run runs_[2];   // in column order
  double last_rotor_phase_ = -1;
};

// The columns as a JSON schema document (telemetry.schema.json beside the CSV).
nlohmann::json telemetry_schema(const std::vector<Column> &columns);

}  // namespace report
}  // namespace sim
