#include "sim/mesh/mesh_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace sim {
namespace mesh {
namespace {

// Counts above this are taken for a damaged file rather than allocated.
const unsigned long kMaxCount = 50000000;

// A word as a number, read by std::from_chars where it takes the whole word (the common case,
// and many times cheaper than strtod); anything else (a sign, hexadecimal, a value out of range)
// goes to `slow`, the C library's reading, so the same words are taken and refused either way.
// Both round correctly, so a number reads to the same bits by either path.
template <typename T, typename Slow>
bool read_number(std::string_view w, T &value, Slow slow) {
  const char *last = w.data() + w.size();
  const auto r = std::from_chars(w.data(), last, value);
  if (r.ec == std::errc() && r.ptr == last) return true;
  return slow(std::string(w), value);
}

// The file's non-blank lines, one at a time, each split into words; errors carry the line. The
// whole file is held in memory and the lines and words are views into it.
class Lines {
 public:
  Lines(std::string data, const std::string &file) : data_(std::move(data)), file_(file) {}

  // The next non-blank line; `what` says what was expected if the file ends first.
  void next(const char *what) {
    std::string_view raw;
    while (read_line(raw)) {
      text_ = trim(raw);
      if (text_.empty()) continue;
      split();
      return;
    }
    fail(std::string("unexpected end of file, expected ") + what, true);
  }

  // The first line, which the simulator takes for a mesh only when it is exactly `magic`.
  void first(const char *magic) {
    std::string_view raw;
    if (!read_line(raw)) fail(std::string("unexpected end of file, expected ") + magic, true);
    if (raw != magic)
      fail(std::string("not a mesh file: the first line is not exactly ") + magic +
           " (the simulator does not read it as a mesh)");
    text_ = raw;
    split();
  }

  [[noreturn]] void fail(const std::string &message, bool at_end = false) const {
    throw MeshFormatError(file_ + ":" + std::to_string(at_end ? number_ + 1 : number_) + ": " + message);
  }

  size_t size() const { return words_.size(); }
  std::string_view word(size_t i) const { return words_[i]; }
  std::string text() const { return std::string(text_); }
  int number() const { return number_; }
  size_t remaining() const { return data_.size() - std::min(at_, data_.size()); }   // characters not yet read

  // The text after the first word.
  std::string rest() const { return std::string(trim(text_.substr(words_[0].size()))); }

  void expect(const char *keyword, size_t words) const {
    if (words_[0] != keyword)
      fail(std::string("expected ") + keyword + ", found '" + std::string(words_[0]) + "'");
    if (words_.size() != words) fail(std::string(keyword) + " takes " + std::to_string(words - 1) + " value(s)");
  }

  unsigned long count(size_t i, const char *what) const {
    const std::string_view w = words_[i];
    unsigned long v = 0;
    const bool ok = read_number(w, v, [](const std::string &s, unsigned long &out) {
      char *end = nullptr;
      errno = 0;
      out = std::strtoul(s.c_str(), &end, 10);
      return !*end && !errno;
    });
    if (w.empty() || w[0] == '-' || !ok) fail(std::string("bad ") + what + " '" + std::string(w) + "'");
    if (v > kMaxCount) fail(std::string(what) + " " + std::string(w) + " is too large");
    return v;
  }

  float real(size_t i) const {
    const std::string_view w = words_[i];
    double v = 0.0;
    const bool ok = read_number(w, v, [](const std::string &s, double &out) {
      char *end = nullptr;
      out = std::strtod(s.c_str(), &end);
      return !*end;
    });
    if (w.empty() || !ok || !std::isfinite(v)) fail("bad number '" + std::string(w) + "'");
    return static_cast<float>(v);
  }

 private:
  // One line without its end, as std::getline gives it; a line the simulator would cut is an
  // error here.
  bool read_line(std::string_view &raw) {
    if (at_ >= data_.size()) return false;
    const size_t end = std::min(data_.find('\n', at_), data_.size());
    raw = std::string_view(data_).substr(at_, end - at_);
    at_ = end + 1;
    ++number_;
    if (raw.size() >= kMaxLineLength)
      fail("a line of " + std::to_string(raw.size()) + " characters: the simulator reads at most " +
           std::to_string(kMaxLineLength - 1) + " a line and stops reading the mesh here");
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return true;
  }

  // Words separated by blanks. Scanned character by character: a line is short, and a search
  // for either of two characters costs a library call per character.
  void split() {
    words_.clear();
    const char *p = text_.data(), *end = p + text_.size();
    while (p != end) {
      while (p != end && blank(*p)) ++p;
      const char *start = p;
      while (p != end && !blank(*p)) ++p;
      if (p != start) words_.emplace_back(start, static_cast<size_t>(p - start));
    }
  }

  static bool blank(char c) { return c == ' ' || c == '\t'; }

  static std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
  }

  std::string data_;
  std::string file_;
  size_t at_ = 0;          // where the next line starts in data_
  int number_ = 0;
  std::string_view text_;
  std::vector<std::string_view> words_;
};

// Where a group's material and texture indices were given, to check them against the lists.
struct IndexUse {
  int line;
  size_t group;
};

// "x y z nx ny nz [u v]"; with fewer than six numbers the simulator computes the normal.
Vertex read_vertex(Lines &l) {
  l.next("a vertex");
  const size_t n = l.size();
  if (n < 3 || n == 7 || n > 8) l.fail("a vertex is 'x y z [nx ny nz [u v]]'");
  // each word read once, in order, so the first bad one is the one reported; numbers the
  // normal does not use must still be numbers
  float x[8];
  for (size_t i = 0; i < n; ++i) x[i] = l.real(i);
  Vertex v;
  v.pos = {x[0], x[1], x[2]};
  v.has_normal = n >= 6;
  if (v.has_normal) v.normal = {x[3], x[4], x[5]};
  if (n == 8) {
    v.has_uv = true;
    v.uv = {x[6], x[7]};
  }
  return v;
}

// Where the file gives no normal: the mean of the faces' normals at the vertex (front faces wind
// clockwise in the left-handed frame, so (b - a) x (c - a) points out of the face).
void compute_missing_normals(Group &g) {
  std::vector<std::array<double, 3>> sum(g.vertices.size(), {0.0, 0.0, 0.0});
  for (const Triangle &t : g.triangles) {
    const auto &a = g.vertices[t[0]].pos, &b = g.vertices[t[1]].pos, &c = g.vertices[t[2]].pos;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len <= 0) continue;
    for (unsigned k : t)
      for (int i = 0; i < 3; ++i) sum[k][i] += n[i] / len;
  }
  for (size_t k = 0; k < g.vertices.size(); ++k) {
    Vertex &v = g.vertices[k];
    if (v.has_normal) continue;
    const auto &s = sum[k];
    const double len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (int i = 0; i < 3; ++i) v.normal[i] = len > 0 ? static_cast<float>(s[i] / len) : 0.0f;
  }
}

Triangle read_triangle(Lines &l, size_t vertices) {
  l.next("a triangle");
  if (l.size() != 3) l.fail("a triangle is three vertex indices");
  Triangle t;
  for (size_t i = 0; i < 3; ++i) {
    const unsigned long k = l.count(i, "vertex index");
    if (k >= vertices)
      l.fail("vertex index " + std::string(l.word(i)) + " outside the group's " + std::to_string(vertices));
    t[i] = static_cast<unsigned>(k);
  }
  return t;
}

// The group's setting a keyword without a value turns on; null for any other keyword.
bool *switch_keyword(Group &g, std::string_view key) {
  if (key == "NONORMAL") return &g.no_normal;
  if (key == "FLIP") return &g.flip;
  if (key == "STATIC") return &g.is_static;
  if (key == "DYNAMIC") return &g.is_dynamic;
  return nullptr;
}

Group read_group(Lines &l, size_t index, std::vector<IndexUse> &materials, std::vector<IndexUse> &textures) {
  Group g;
  for (;;) {
    l.next("GEOM");
    const std::string_view key = l.word(0);
    if (key == "LABEL") {
      g.label = l.size() > 1 ? l.rest() : "";
    } else if (key == "MATERIAL") {
      l.expect("MATERIAL", 2);
      g.material = static_cast<int>(l.count(1, "material index"));
      materials.push_back({l.number(), index});
    } else if (key == "TEXTURE") {
      l.expect("TEXTURE", 2);
      g.texture = static_cast<int>(l.count(1, "texture index"));
      textures.push_back({l.number(), index});
    } else if (key == "FLAG") {
      l.expect("FLAG", 2);
      char *end = nullptr;
      const std::string word(l.word(1));
      const unsigned long f = std::strtoul(word.c_str(), &end, 16);
      if (*end || word[0] == '-') l.fail("bad FLAG '" + word + "' (hexadecimal)");
      g.has_flags = true;
      g.flags = static_cast<unsigned>(f);
    } else if (key == "ZBIAS" || key == "TEXWRAP") {
      if (l.size() < 2) l.fail(std::string(key) + " takes a value");
      (key == "ZBIAS" ? g.zbias : g.texwrap) = l.rest();
    } else if (bool *on = switch_keyword(g, key)) {
      if (l.size() != 1) l.fail(std::string(key) + " takes no value");
      *on = true;
    } else if (key == "GEOM") {
      break;
    } else {
      l.fail("unknown group keyword '" + std::string(key) + "' in group " + std::to_string(index));
    }
  }
  l.expect("GEOM", 3);
  const unsigned long nvtx = l.count(1, "vertex count"), ntri = l.count(2, "triangle count");
  if (nvtx == 0 || ntri == 0)
    l.fail("group " + std::to_string(index) + " has no " + (nvtx == 0 ? "vertices" : "triangles") +
           ": the simulator drops it and renumbers every later group");
  bool computed = false;
  // room for what the rest of the file can hold, not for what a damaged count claims
  const size_t kShortestLine = 6;   // "x y z" or "a b c" and the line end [characters]
  const size_t fits = l.remaining() / kShortestLine;
  g.vertices.reserve(std::min<size_t>(nvtx, fits));
  g.triangles.reserve(std::min<size_t>(ntri, fits));
  for (unsigned long i = 0; i < nvtx; ++i) {
    g.vertices.push_back(read_vertex(l));
    computed = computed || !g.vertices.back().has_normal;
  }
  for (unsigned long i = 0; i < ntri; ++i) g.triangles.push_back(read_triangle(l, nvtx));
  if (computed) compute_missing_normals(g);
  return g;
}

Colour read_colour(Lines &l, bool with_power, float *power) {
  l.next("a colour line");
  const size_t n = with_power ? 5 : 4;
  if (l.size() != n) l.fail(with_power ? "the specular colour is 'r g b a power'" : "a colour is 'r g b a'");
  if (with_power) *power = l.real(4);
  return {l.real(0), l.real(1), l.real(2), l.real(3)};
}

void read_materials(Lines &l, Mesh &m) {
  l.next("MATERIALS");
  l.expect("MATERIALS", 2);
  const unsigned long k = l.count(1, "material count");
  for (unsigned long i = 0; i < k; ++i) {
    l.next("a material name");
    m.materials.push_back(Material{l.text(), {}, {}, {}, {}, 0.0f});
  }
  for (Material &mat : m.materials) {
    l.next("MATERIAL");
    if (l.word(0) != "MATERIAL" || l.size() < 2) l.fail("expected MATERIAL " + mat.name);
    if (l.rest() != mat.name) l.fail("material '" + l.rest() + "' where '" + mat.name + "' was listed");
    mat.diffuse = read_colour(l, false, nullptr);
    mat.ambient = read_colour(l, false, nullptr);
    mat.specular = read_colour(l, true, &mat.power);
    mat.emissive = read_colour(l, false, nullptr);
  }
}

void read_textures(Lines &l, Mesh &m) {
  l.next("TEXTURES");
  l.expect("TEXTURES", 2);
  const unsigned long j = l.count(1, "texture count");
  for (unsigned long i = 0; i < j; ++i) {
    l.next("a texture file name");
    m.textures.push_back(l.text());
  }
}

void check_indices(const std::string &file, const std::vector<IndexUse> &uses, const Mesh &m, bool material) {
  const size_t limit = material ? m.materials.size() : m.textures.size();
  for (const IndexUse &u : uses) {
    const int k = material ? m.groups[u.group].material : m.groups[u.group].texture;
    if (static_cast<size_t>(k) > limit)
      throw MeshFormatError(file + ":" + std::to_string(u.line) + ": " + (material ? "material " : "texture ") +
                            std::to_string(k) + " of group " + std::to_string(u.group) + " is not in the file's " +
                            std::to_string(limit));
  }
}

void put_colour(std::ostream &out, const Colour &c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.4g %.4g %.4g %.4g", c[0], c[1], c[2], c[3]);
  out << buf;
}

}  // namespace

void write_mesh(std::ostream &out, const Mesh &m) {
  out << "MSHX1\n";
  if (m.static_mesh) out << "STATICMESH\n";
  out << "GROUPS " << m.groups.size() << '\n';
  char buf[192];
  for (const Group &g : m.groups) {
    if (!g.label.empty()) out << "LABEL " << g.label << '\n';
    out << "MATERIAL " << g.material << "\nTEXTURE " << g.texture << '\n';
    if (!g.zbias.empty()) out << "ZBIAS " << g.zbias << '\n';
    if (!g.texwrap.empty()) out << "TEXWRAP " << g.texwrap << '\n';
    if (g.no_normal) out << "NONORMAL\n";
    if (g.flip) out << "FLIP\n";
    if (g.is_static) out << "STATIC\n";
    if (g.is_dynamic) out << "DYNAMIC\n";
    if (g.has_flags) {
      std::snprintf(buf, sizeof buf, "FLAG %X\n", g.flags);
      out << buf;
    }
    out << "GEOM " << g.vertices.size() << ' ' << g.triangles.size() << '\n';
    for (const Vertex &v : g.vertices) {
      if (v.has_normal)
        std::snprintf(buf, sizeof buf, "%.7g %.7g %.7g %.4g %.4g %.4g", v.pos[0], v.pos[1], v.pos[2], v.normal[0],
                      v.normal[1], v.normal[2]);
      else
        std::snprintf(buf, sizeof buf, "%.7g %.7g %.7g", v.pos[0], v.pos[1], v.pos[2]);
      out << buf;
      if (v.has_uv && v.has_normal) {
        std::snprintf(buf, sizeof buf, " %.5g %.5g", v.uv[0], v.uv[1]);
        out << buf;
      }
      out << '\n';
    }
    for (const Triangle &t : g.triangles) out << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
  }
  out << "MATERIALS " << m.materials.size() << '\n';
  for (const Material &mat : m.materials) out << mat.name << '\n';
  for (const Material &mat : m.materials) {
    out << "MATERIAL " << mat.name << '\n';
    put_colour(out, mat.diffuse);
    out << '\n';
    put_colour(out, mat.ambient);
    out << '\n';
    put_colour(out, mat.specular);
    std::snprintf(buf, sizeof buf, " %.4g\n", mat.power);
    out << buf;
    put_colour(out, mat.emissive);
    out << '\n';
  }
  out << "TEXTURES " << m.textures.size() << '\n';
  for (const std::string &t : m.textures) out << t << '\n';
}

namespace {

Mesh read_mesh_text(std::string data, const std::string &file) {
  Lines l(std::move(data), file);
  l.first("MSHX1");
  Mesh m;
  for (l.next("GROUPS"); l.word(0) == "STATICMESH"; l.next("GROUPS")) {
    if (l.size() != 1) l.fail("STATICMESH takes no value");
    m.static_mesh = true;
  }
  l.expect("GROUPS", 2);
  const unsigned long n = l.count(1, "group count");
  std::vector<IndexUse> materials, textures;
  for (unsigned long i = 0; i < n; ++i) m.groups.push_back(read_group(l, i, materials, textures));
  read_materials(l, m);
  read_textures(l, m);
  check_indices(file, materials, m, true);
  check_indices(file, textures, m, false);
  return m;
}

}  // namespace

Mesh read_mesh(std::istream &in, const std::string &file) {
  std::ostringstream text;
  text << in.rdbuf();
  return read_mesh_text(std::move(text).str(), file);
}

Mesh read_mesh_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MeshFormatError(path + ": cannot open the file");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) return read_mesh(in, path);   // not a file that tells its size: read it as a stream
  std::string data(static_cast<size_t>(size), '\0');
  in.read(data.data(), size);
  data.resize(static_cast<size_t>(in.gcount()));
  return read_mesh_text(std::move(data), path);
}

}  // namespace mesh
}  // namespace sim
