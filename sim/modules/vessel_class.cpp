#include "sim/modules/vessel_class.h"

#include "sim/modules/input_file.h"
#include "sim/modules/message_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace sim {
namespace {

std::string trim(const std::string &s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<double> numbers(const std::string &where, const std::string &key, const std::string &text,
                            size_t count) {
  std::vector<double> out;
  const char *p = text.c_str();
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    if (!*p) break;
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(p, &end);
    if (end == p || errno == ERANGE || !std::isfinite(v))
      throw BadClassFile(where + ": " + key + " expects " + std::to_string(count) + " number(s), got '" + text +
                         "'");
    out.push_back(v);
    p = end;
  }
  if (out.size() != count)
    throw BadClassFile(where + ": " + key + " expects " + std::to_string(count) + " number(s), got '" + text + "'");
  return out;
}

}  // namespace

BadClassFile::BadClassFile(const std::string &what) : std::runtime_error(clip_quotes(what)) {}

VesselClass read_class_file(const std::string &path, const std::string &class_name) {
  std::string text;
  try {
    text = read_input_file(path);
  } catch (const InputFileError &e) {
    throw BadClassFile(path + ": cannot read the class file of class '" + class_name + "': " + e.what());
  }
  return parse_class_file(text, path, class_name);
}

VesselClass parse_class_file(const std::string &text, const std::string &path, const std::string &class_name) {
  std::istringstream in(text);
  VesselClass c;
  c.name = class_name;
  c.file = path;
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    const size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    line = trim(line);
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(lineno);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) throw BadClassFile(where + ": expected 'Key = value', got '" + line + "'");
    const std::string key = trim(line.substr(0, eq));
    const std::string value = trim(line.substr(eq + 1));
    if (key.empty()) throw BadClassFile(where + ": missing key before '='");
    c.values[key] = value;
    if (key == "Module") {
      if (value.empty() || value.find_first_of("/\\") != std::string::npos || value.find("..") != std::string::npos)
        throw BadClassFile(where + ": Module expects a plain module name, got '" + value + "'");
      c.module = value;
    } else if (key == "MeshName") {
      c.mesh = value;
    } else if (key == "Size") {
      c.size = numbers(where, key, value, 1)[0];
    } else if (key == "Mass") {
      c.mass = numbers(where, key, value, 1)[0];
    } else if (key == "CW") {
      const auto v = numbers(where, key, value, 4);
      for (int i = 0; i < 4; ++i) c.cw[i] = v[i];
    } else if (key == "CrossSections") {
      const auto v = numbers(where, key, value, 3);
      c.cross_sections = Vec3(v[0], v[1], v[2]);
    } else if (key == "PMI") {
      const auto v = numbers(where, key, value, 3);
      c.pmi = Vec3(v[0], v[1], v[2]);
    } else if (key == "RotDrag") {
      const auto v = numbers(where, key, value, 3);
      c.rot_drag = Vec3(v[0], v[1], v[2]);
    } else if (key == "MotorThrust") {
      c.motor_thrust = numbers(where, key, value, 1)[0];
    } else if (key == "MotorIsp") {
      c.motor_isp = numbers(where, key, value, 1)[0];
    } else if (key == "MotorFuel") {
      c.motor_fuel = numbers(where, key, value, 1)[0];
    }
  }
  if (c.size <= 0 || c.mass <= 0) throw BadClassFile(path + ": Size and Mass must be positive");
  return c;
}

}  // namespace sim
