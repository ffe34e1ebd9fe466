// A scenario as the program reads it: the simulator's own block format (environment, focus,
// camera, ships) plus a flight-plan block of timed and conditional pilot actions.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/orbiter_types.h"
#include "sim/modules/message_text.h"
#include "sim/world/math.h"

namespace sim {
namespace scenario {

// A fault in a scenario file: where it is (line 0: the file as a whole) and what was expected
// there, the input text it quotes clipped.
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(const std::string &file, int line, const std::string &what)
      : std::runtime_error(clip_quotes(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what)),
        file_(file), line_(line) {}
  const std::string &file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct Ship {
  std::string name, class_name;
  int line = 0;                      // the "name:class" line
  bool landed = true;                // STATUS Landed, else free flight (STATUS Orbiting)
  int status_line = 0;               // the STATUS line, 0 without one
  // an AROT line after STATUS Landed: landed at ALT with the AROT orientation instead of seated
  bool landed_arot = false;
  double lng = 0, lat = 0;           // POS [deg]
  double heading = 0;                // HEADING [deg]
  // free flight: either RPOS (planet-centred, global frame) or ALT over POS
  bool has_rpos = false, has_alt = false;
  Vec3 rpos = Vec3::Zero();          // [m]
  double alt = 0;                    // [m]
  Vec3 rvel = Vec3::Zero();          // global frame with RPOS, vessel frame with ALT [m/s]
  Vec3 arot = Vec3::Zero();          // Euler angles with RPOS [deg]
  double pitch = 0, bank = 0;        // with ALT [deg]
  Vec3 vrot = Vec3::Zero();          // angular velocity, vessel frame [deg/s]
  // Every resource starts empty; FUEL fills them all, then PRPLEVEL the ones it lists.
  double fuel = -1;                  // FUEL: fill of every resource 0..1, -1 unset
  std::vector<std::pair<int, double>> prplevel;  // PRPLEVEL idx:fill ...
  std::map<std::string, int> lines;  // the line of each status key, for messages
};

enum class Quantity { kAltitude, kAirspeed, kVerticalSpeed, kTime };
enum class Compare { kLess, kLessEq, kGreater, kGreaterEq };

struct Trigger {
  // kContact: a touchdown point on the ground; kLanded: settled, the vessel's landed state;
  // kAirborne: no ground contact; kRotorReady: the rotor-at-speed indicator lit; kEngine: the
  // engine running (on) or stopped (off), seen as the hover thrust limit the module sets
  enum Kind { kAt, kAfter, kCompare, kContact, kLanded, kAirborne, kExists, kRotorReady, kEngine } kind = kAt;
  double value = 0;                  // kAt: time [s]; kAfter: delay [s]; kCompare: threshold
  Quantity quantity = Quantity::kTime;
  Compare compare = Compare::kGreaterEq;
  std::string vessel;                // kExists
  bool on = true;                    // kEngine: running
};

struct Action {
  int line = 0;
  std::string text;                  // the line as written, for messages and the event log
  Trigger trigger;
  enum Kind { kKey, kHover, kClimb, kAttitude, kElevator, kNavmode, kCamera, kTimeAccel, kEnd } kind = kEnd;
  DWORD key = 0;
  double value = 0;                  // hover level, vertical speed [m/s], input -1..1, time acceleration
  double duration = 0;               // ramp or input duration [s]; 0 for a hover set
  int axis = 0;                      // kAttitude: 0 pitch, 1 yaw, 2 bank
  int navmode = 0;
  bool on = false;                   // kNavmode: engage; kCamera: cockpit
  double hold_altitude = -1;         // NAVMODE ON HOLDALT <m>: the target [m]; < 0: hold where engaged
  std::string target;                // vessel acted on and observed; empty for the focus vessel
};

struct Scenario {
  std::string file;                  // as given, for messages
  std::string name;                  // file name without folder and extension
  std::string description;
  double mjd = 51544.5;              // Date MJD
  std::string focus;                 // empty: the first ship
  int focus_line = 0;
  bool cockpit = false;              // camera starts in the cockpit view
  std::vector<Ship> ships;
  std::vector<Action> plan;
  std::vector<std::string> warnings; // "file:line: ..." for lines and blocks skipped
};

// The status lines a ship's block may hold (STATUS, POS, HEADING, ...).
const std::vector<std::string> &ship_line_keys();
// Applies one status line to a ship as its block would; a key the host does not use adds a
// warning to `s`. Throws ScenarioError.
class Tokens;
void apply_ship_line(Scenario &s, Ship &ship, const Tokens &t);

// Parses scenario text; `file` names it in messages. Throws ScenarioError.
Scenario parse_scenario(const std::string &text, const std::string &file);
// Reads and parses a file. Throws ScenarioError (line 0 when it cannot be read).
Scenario read_scenario(const std::string &path);

}  // namespace scenario
}  // namespace sim
