// A flight recorded in the simulator, flown again in the host and compared row by row: the
// helicopter at every recorded time, and where its released stores come to rest.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace test {

// The files of one recording: the scenario that flies it in the host, the recorded rows and the
// events (store lines among them). Paths are relative to the recordings' folder.
struct RecordedFlight {
  const char *name;
  const char *scenario;
  const char *rows;
  const char *events;
};
inline void PrintTo(const RecordedFlight &f, std::ostream *os) { *os << f.name << " (" << f.scenario << ")"; }

// Bounds within which the host must follow the recording.
struct Tolerances {
  double altitude_fraction = 0.05;   // of the recorded altitude ...
  double altitude_floor = 3.0;       // ... or this much [m], whichever is larger
  double airspeed_fraction = 0.05;
  double airspeed_floor = 0.5;       // [m/s]
  double pitch = 1.0;                // [deg]
  double bank = 0.1;                 // [deg]; the helicopter's slow stop of its turn with the planet shows here
  double store_fraction = 0.05;      // of a store's touchdown time, rest altitude and rest time
  double last_time = 120.1;          // rows up to this simulated time are compared [s]
};

// One value out of bounds, named by the recorded row and column, with both values.
struct Mismatch {
  std::string row, column;
  std::string recorded, host;
  std::string text() const;
};

struct FlightComparison {
  int rows_compared = 0;
  std::vector<Mismatch> helicopter;   // altitude, airspeed, pitch, bank, contact, landed per row
  int stores_compared = 0;
  std::vector<Mismatch> stores;       // touchdown time, rest altitude, rest time per store
};

// Flies the scenario as `tavrin-sim run FILE --frame-rate 10 --interval 1` does, with the class
// files of `config_dir`, and compares it with the recording.
FlightComparison compare_recorded_flight(const std::string &folder, const RecordedFlight &flight,
                                         const std::string &config_dir, const Tolerances &tol = {});

}  // namespace test
