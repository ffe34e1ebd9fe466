/*
 * Turns class file text into a VesselClass, starting from the default values, and collision hull
 * text into contact points. The loading functions all end in parse_at_depth, which splits the text
 * with key_lines, reads a named base class by recursion, then has a Reader apply the file's own
 * lines over that result in file order. Failures of path mapping and file reading are turned into
 * BadClassFile on the way. Nothing is kept between calls; the steps share the VesselClass being
 * built.
 */
#include "sim/modules/vessel_class.h"

#include "sim/modules/data_path.h"
#include "sim/modules/input_file.h"
#include "sim/modules/message_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace sim {
namespace {

// Keys the simulator reads from a class file but that change nothing this host models.
const char *const kReadNotModelled[] = {
    "GravityGradientDamping", "Help", "EnableFocus", "ClipRadius", "AlbedoRGB", "EnableXPDR", "XPDR",
    "CameraOffset", "DockRef", "DockDir", "DockRot",
};

// Blocks the simulator reads as a whole: their lines are not "Key = value".
const char *const kBlocks[][2] = {{"BEGIN_DOCKLIST", "END_DOCKLIST"}, {"BEGIN_ATTACHMENT", "END_ATTACHMENT"}};

// The default points, TouchdownPoints and COG_OverGround each fill this many places at the front
// of `contact`. A hull file may not hold fewer.
const int kTouchdownPointCount = 3;

// Dropping '\r' lets files with CRLF line ends read like the others. Text of blanks alone gives
// "".
std::string trim(const std::string &s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A folder or a FIFO does not count, so find_class_file goes on to its second place when the first
// holds one of these.
bool file_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Between `least` and `most` numbers separated by blanks or commas.
std::vector<double> numbers(const std::string &where, const std::string &key, const std::string &text, size_t least,
                            size_t most) {
  const std::string expected = least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
  const auto bad = [&] { return BadClassFile(where + ": " + key + " expects " + expected + " number(s), got '" + text + "'"); };
  std::vector<double> out;
  const char *p = text.c_str();
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    if (!*p) break;
    char *end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // condemn a good number.
    errno = 0;
    const double v = std::strtod(p, &end);
    // `end == p` means no number starts here: "5 kg" yields 5 and then fails at the 'k'. strtod
    // also accepts "inf" and "nan", which isfinite refuses.
    if (end == p || errno == ERANGE || !std::isfinite(v)) throw bad();
    out.push_back(v);
    if (out.size() > most) throw bad();
    p = end;
  }
  if (out.size() < least) throw bad();
  return out;
}

// Exactly `count` numbers or a throw, so callers index the result without checking its size.
std::vector<double> numbers(const std::string &where, const std::string &key, const std::string &text, size_t count) {
  return numbers(where, key, text, count, count);
}

Vec3 vec3(const std::string &where, const std::string &key, const std::string &text) {
  const auto v = numbers(where, key, text, 3);
  return Vec3(v[0], v[1], v[2]);
}

double positive(const std::string &where, const std::string &key, const std::string &text) {
  const double v = numbers(where, key, text, 1)[0];
  if (!(v > 0)) throw BadClassFile(where + ": " + key + " must be positive, got '" + text + "'");
  return v;
}

double not_negative(const std::string &where, const std::string &key, const std::string &text) {
  const double v = numbers(where, key, text, 1)[0];
  if (v < 0) throw BadClassFile(where + ": " + key + " must not be negative, got '" + text + "'");
  return v;
}

// Replaces the first three points and keeps what follows: a hull of 5 points keeps its last 2
// behind the new ones. The new points bring their own spring and friction values, so those of the
// replaced points are lost too.
void set_touchdown_points(VesselClass &c, const std::vector<ContactPointSpec> &points) {
  c.contact.erase(c.contact.begin(), c.contact.begin() + std::min<size_t>(kTouchdownPointCount, c.contact.size()));
  c.contact.insert(c.contact.begin(), points.begin(), points.end());
}

struct Line {
  int number;
  std::string key, value;
};

// The file's "Key = value" lines, blocks and comments left out.
std::vector<Line> key_lines(const std::string &text, const std::string &path) {
  std::istringstream in(text);
  std::vector<Line> out;
  std::string line;
  const char *block_end = nullptr;
  int lineno = 0;
  while (std::getline(in, line)) {
    // Counted before anything is skipped, so that messages give the line's true place in the file.
    ++lineno;
    // The comment goes before the comparisons below, so "END_DOCKLIST ; done" still closes its
    // block. A value can therefore not contain ';'.
    const size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    line = trim(line);
    if (line.empty()) continue;
    if (block_end) {
      if (line == block_end) block_end = nullptr;
      continue;
    }
    bool opens_block = false;
    for (const auto &b : kBlocks)
      if (line == b[0]) {
        // Remembers the matching end, so a dock list is not closed by END_ATTACHMENT.
        block_end = b[1];
        opens_block = true;
      }
    if (opens_block) continue;
    const std::string where = path + ":" + std::to_string(lineno);
    // Splits at the first '=', so "A = b=c" gives the key "A" and the value "b=c". An empty value
    // is passed on; the key's own handling judges it.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) throw BadClassFile(where + ": expected 'Key = value', got '" + line + "'");
    const std::string key = trim(line.substr(0, eq));
    if (key.empty()) throw BadClassFile(where + ": missing key before '='");
    out.push_back({lineno, key, trim(line.substr(eq + 1))});
  }
  return out;
}

// "PropellantResource<n>" with n = 1, 2, ...: its index from 0, else -1.
int propellant_index(const std::string &key) {
  const std::string prefix = "PropellantResource";
  // At most three digits, which keeps n within 999 and so bounds the list apply() may grow.
  // "PropellantResource12" gives 11; a number of 0 gives -1.
  if (key.compare(0, prefix.size(), prefix) != 0 || key.size() == prefix.size() || key.size() > prefix.size() + 3)
    return -1;
  int n = 0;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    n = n * 10 + (key[i] - '0');
  }
  return n >= 1 ? n - 1 : -1;
}

// Writes each key straight into the VesselClass, so a later line overrides an earlier one and
// anything a base class set. It holds references, so the class and the folders must outlive it.
class Reader {
 public:
  Reader(VesselClass &c, const ClassFolders &folders) : c_(c), folders_(folders) {}

  // Applies one key; false for a key the simulator does not read.
  bool apply(const std::string &where, const std::string &key, const std::string &value) {
    if (key == "Module") {
      // The module is named without a folder, so separators are refused, and so is ".." anywhere
      // in the name.
      if (value.empty() || value.find_first_of("/\\") != std::string::npos || value.find("..") != std::string::npos)
        throw BadClassFile(where + ": Module expects a plain module name, got '" + value + "'");
      c_.module = value;
    } else if (key == "MeshName") {
      c_.mesh = value;
    } else if (key == "Size") {
      c_.size = positive(where, key, value);
    } else if (key == "Mass") {
      c_.mass = positive(where, key, value);
    } else if (key == "Inertia") {
      c_.pmi = vec3(where, key, value);
    } else if (key == "CW") {
      const auto v = numbers(where, key, value, 4);
      for (int i = 0; i < 4; ++i) c_.cw[i] = v[i];
    } else if (key == "CrossSections") {
      c_.cross_sections = vec3(where, key, value);
    } else if (key == "RotResistance") {
      c_.rot_resistance = vec3(where, key, value);
    } else if (key == "WingAspect") {
      c_.wing_aspect = numbers(where, key, value, 1)[0];
    } else if (key == "WingEffectiveness") {
      c_.wing_effectiveness = numbers(where, key, value, 1)[0];
    } else if (key == "Isp") {
      c_.isp = positive(where, key, value);
    } else if (key == "MaxMainThrust") {
      c_.max_main_thrust = not_negative(where, key, value);
    } else if (key == "MaxRetroThrust") {
      c_.max_retro_thrust = not_negative(where, key, value);
    } else if (key == "MaxHoverThrust") {
      c_.max_hover_thrust = not_negative(where, key, value);
    } else if (key == "MaxAttitudeThrust") {
      c_.max_attitude_thrust = not_negative(where, key, value);
    } else if (key == "MaxFuel") {
      // the old form of a single propellant resource
      const double m = not_negative(where, key, value);
      // Grows an empty list only, so further resources already read survive. The first one is
      // replaced whole, its efficiency going back to 1.
      if (c_.propellants.empty()) c_.propellants.resize(1);
      c_.propellants[0] = {m, 1.0};
    } else if (propellant_index(key) >= 0) {
      const auto v = numbers(where, key, value, 1, 2);
      if (v[0] < 0 || (v.size() > 1 && !(v[1] > 0)))
        throw BadClassFile(where + ": " + key + " expects a mass of 0 or more and a positive efficiency, got '" + value + "'");
      const size_t i = static_cast<size_t>(propellant_index(key));
      // Resources may come in any order or with gaps: PropellantResource3 alone makes three
      // entries, the first two with no mass and efficiency 1.
      if (c_.propellants.size() <= i) c_.propellants.resize(i + 1);
      c_.propellants[i] = {v[0], v.size() > 1 ? v[1] : 1.0};
    } else if (key == "TouchdownPoints") {
      const auto v = numbers(where, key, value, 9);
      std::vector<ContactPointSpec> points(kTouchdownPointCount);
      for (int i = 0; i < kTouchdownPointCount; ++i) points[i].pos = Vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
      set_touchdown_points(c_, points);
    } else if (key == "COG_OverGround") {
      // the old form: the default points' shape at this height below the centre of mass
      const double h = not_negative(where, key, value);
      // Only the height changes: a value of 1.5 puts all three points at y = -1.5 with their
      // default x and z.
      std::vector<ContactPointSpec> points = VesselClass::default_contact_points();
      for (auto &p : points) p.pos.y() = -h;
      set_touchdown_points(c_, points);
    } else if (key == "CollisionHull") {
      // Replaces the whole list, so touchdown points given on an earlier line are lost, while
      // those on a later line take the place of the hull's first three.
      c_.contact = read_hull(where, value);
    } else if (key == "BaseClass") {
      // read before the file's own keys (see parse)
    } else {
      // Counts as read: the key lands in `given` and raises no warning, though no field changes.
      for (const char *k : kReadNotModelled)
        if (key == k) return true;
      return false;
    }
    return true;
  }

 private:
  std::vector<ContactPointSpec> read_hull(const std::string &where, const std::string &name) {
    // config_dir() turns an empty folder into ".", so without this test the hull would be looked
    // for in the working directory.
    if (folders_.vessels_dir.empty()) throw BadClassFile(where + ": CollisionHull '" + name + "' cannot be looked up here");
    std::string path;
    try {
      path = collision_hull_path(folders_, name);
    } catch (const BadPath &e) {
      throw BadClassFile(where + ": CollisionHull " + e.what());
    }
    std::string text;
    try {
      text = read_input_file(path);
    } catch (const InputFileError &e) {
      throw BadClassFile(where + ": cannot read the collision hull " + path + ": " + e.what());
    }
    // Errors inside the hull file carry that file's path and line, not those of the class file.
    return parse_collision_hull(text, path);
  }

  VesselClass &c_;
  const ClassFolders &folders_;
};

// Declared ahead because it and read_at_depth call each other, once for each level of base class.
VesselClass parse_at_depth(const std::string &text, const std::string &path, const std::string &class_name,
                           const ClassFolders &folders, int depth);

VesselClass read_at_depth(const std::string &path, const std::string &class_name, const ClassFolders &folders,
                          int depth) {
  std::string text;
  try {
    text = read_input_file(path);
  } catch (const InputFileError &e) {
    throw BadClassFile(path + ": cannot read the class file of class '" + class_name + "': " + e.what());
  }
  return parse_at_depth(text, path, class_name, folders, depth);
}

VesselClass parse_at_depth(const std::string &text, const std::string &path, const std::string &class_name,
                           const ClassFolders &folders, int depth) {
  const std::vector<Line> lines = key_lines(text, path);
  VesselClass c;
  // the base class first, this file's keys over it
  for (const Line &l : lines) {
    if (l.key != "BaseClass") continue;
    const std::string where = path + ":" + std::to_string(l.number);
    if (folders.vessels_dir.empty()) throw BadClassFile(where + ": BaseClass '" + l.value + "' cannot be looked up here");
    // The first file has depth 0, so bases down to depth 16 are read and one at that depth may not
    // name another. This is what ends a chain that leads back to itself.
    if (depth >= kMaxBaseClassDepth)
      throw BadClassFile(where + ": BaseClass '" + l.value + "' nests deeper than " + std::to_string(kMaxBaseClassDepth) +
                         " classes (a class that is its own base?)");
    std::string base_path;
    try {
      base_path = find_class_file(folders, l.value);
    } catch (const BadClassFile &e) {
      throw BadClassFile(where + ": BaseClass: " + e.what());
    }
    // Replaces c whole, so the base's `given`, `values` and `warnings` carry over. It must
    // therefore come before this file's own keys.
    c = read_at_depth(base_path, l.value, folders, depth + 1);
  }
  // Set after the base class was copied in, which would otherwise leave its own name and file
  // here.
  c.name = class_name;
  c.file = path;
  Reader reader(c, folders);
  for (const Line &l : lines) {
    const std::string where = path + ":" + std::to_string(l.number);
    // Kept for unknown keys too; for a repeated key the last value stands, over the base class's
    // as well.
    c.values[l.key] = l.value;
    if (reader.apply(where, l.key, l.value))
      c.given.insert(l.key);
    else
      c.warnings.push_back(where + ": key '" + l.key + "' is not one the simulator reads: it ignores it");
  }
  return c;
}

}  // namespace

// Clipping here lets the throwing code quote raw input. A message wrapped in another passes
// through again, which does no harm to the escapes, as they are plain printable characters.
BadClassFile::BadClassFile(const std::string &what) : std::runtime_error(clip_quotes(what)) {}

// One point ahead at z = 10 and two behind at z = -5, all 2 m below the reference point. Each call
// returns a new list, which COG_OverGround alters freely.
std::vector<ContactPointSpec> VesselClass::default_contact_points() {
  std::vector<ContactPointSpec> p(kTouchdownPointCount);
  p[0].pos = Vec3(0, -2, 10);
  p[1].pos = Vec3(-3, -2, -5);
  p[2].pos = Vec3(3, -2, -5);
  return p;
}

// "data/Config/Vessels" gives "data/Config", "/Vessels" gives "/", and a name without a slash
// gives ".".
std::string ClassFolders::config_dir() const {
  const size_t slash = vessels_dir.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : vessels_dir.substr(0, slash);
}

std::string find_class_file(const ClassFolders &folders, const std::string &class_name) {
  std::string in_vessels, in_config;
  try {
    in_vessels = map_data_path(folders.vessels_dir, class_name, ".cfg");
    in_config = map_data_path(folders.config_dir(), class_name, ".cfg");
  } catch (const BadPath &e) {
    throw BadClassFile(std::string("vessel class ") + e.what());
  }
  // The Vessels folder wins when both hold the class.
  if (file_exists(in_vessels)) return in_vessels;
  if (file_exists(in_config)) return in_config;
  throw BadClassFile(in_vessels + ": cannot read the class file of class '" + class_name +
                     "': no such file (nor " + in_config + ")");
}

// The prefix is cut off because vessels_dir already stands for that folder: "Vessels\Foo" gives
// Foo.dat in vessels_dir. A separator must follow, so "VesselsX" is looked up in the parent
// folder.
std::string collision_hull_path(const ClassFolders &folders, const std::string &name) {
  const std::string vessels = "Vessels";
  if (name.size() > vessels.size() && name.compare(0, vessels.size(), vessels) == 0 &&
      (name[vessels.size()] == '\\' || name[vessels.size()] == '/'))
    return map_data_path(folders.vessels_dir, name.substr(vessels.size() + 1), ".dat");
  return map_data_path(folders.config_dir(), name, ".dat");
}

VesselClass load_vessel_class(const ClassFolders &folders, const std::string &class_name) {
  return read_at_depth(find_class_file(folders, class_name), class_name, folders, 0);
}

VesselClass read_class_file(const std::string &path, const std::string &class_name, const ClassFolders &folders) {
  return read_at_depth(path, class_name, folders, 0);
}

VesselClass parse_class_file(const std::string &text, const std::string &path, const std::string &class_name,
                             const ClassFolders &folders) {
  return parse_at_depth(text, path, class_name, folders, 0);
}

// Blank lines are skipped, but ';' starts no comment here as it does in a class file. A count of
// -1 means that the count line has not been met yet.
std::vector<ContactPointSpec> parse_collision_hull(const std::string &text, const std::string &path) {
  std::istringstream in(text);
  std::string line;
  int lineno = 0;
  std::vector<ContactPointSpec> points;
  long count = -1;
  while (std::getline(in, line)) {
    ++lineno;
    line = trim(line);
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(lineno);
    if (count < 0) {
      const double n = numbers(where, "the point count", line, 1)[0];
      // Tested as a double, since converting one too large for a long is undefined. "4.0" passes,
      // "4.5" does not.
      if (n < kTouchdownPointCount || n != std::floor(n) || n > 10000)
        throw BadClassFile(where + ": a collision hull has 3 to 10000 points, got '" + line + "'");
      count = static_cast<long>(n);
      continue;
    }
    // Whatever follows the promised points is ignored, without being parsed.
    if (static_cast<long>(points.size()) == count) break;
    const auto v = numbers(where, "a hull point", line, 3, 7);
    // The range given to numbers() lets 4 to 6 values through, so they are refused here.
    if (v.size() != 3 && v.size() != 7)
      throw BadClassFile(where + ": a hull point is 'x y z' or 'x y z stiffness damping mu mu_lng', got '" + line + "'");
    ContactPointSpec p;
    p.pos = Vec3(v[0], v[1], v[2]);
    // A point of three numbers keeps the default spring, damper and friction of ContactPointSpec.
    if (v.size() == 7) {
      p.stiffness = v[3];
      p.damping = v[4];
      p.mu = v[5];
      p.mu_lng = v[6];
      if (!(p.stiffness > 0) || p.damping < 0 || p.mu < 0 || p.mu_lng < 0)
        throw BadClassFile(where + ": a hull point needs a positive stiffness and no negative damping or friction, got '" +
                           line + "'");
    }
    points.push_back(p);
  }
  if (count < 0) throw BadClassFile(path + ": an empty collision hull file");
  if (static_cast<long>(points.size()) < count)
    throw BadClassFile(path + ": the collision hull promises " + std::to_string(count) + " points and holds " +
                       std::to_string(points.size()));
  return points;
}

}  // namespace sim
