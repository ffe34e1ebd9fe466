/*
 * Builds the path of a data file from a root folder, a relative name and an extension, refusing
 * names that could leave the root.
 */
#include "sim/modules/data_path.h"

namespace sim {

std::string map_data_path(const std::string &root, const std::string &name, const std::string &ext) {
  if (name.empty()) throw BadPath("empty name");
  std::string rel = name;
  // Done before the checks so that they see one separator: "..\x" is caught as "../x".
  for (char &c : rel)
    if (c == '\\') c = '/';
  if (rel[0] == '/' || (rel.size() > 1 && rel[1] == ':'))
    throw BadPath("'" + name + "': absolute paths are not allowed");
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(start, end - start);
    if (part == "..") throw BadPath("'" + name + "': '..' components are not allowed");
    if (part.empty() && end != rel.size()) throw BadPath("'" + name + "': empty path component");
    start = end + 1;
  }
  return root + "/" + rel + ext;
}

}  // namespace sim
