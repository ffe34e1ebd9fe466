// The text mesh format: what the writer writes the reader reads back; every malformed or truncated
// file is refused with its file name and the line at fault, and so is what the simulator would
// misread (an empty group, a line too long), saying what the simulator would do with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sim/mesh/mesh_file.h"

namespace {

using sim::mesh::Mesh;
using sim::mesh::MeshFormatError;
using sim::mesh::read_mesh;

// A static mesh of two groups (the second with every keyword and computed normals), two
// materials, one texture.
const char kGood[] =
    "MSHX1\n"
    "STATICMESH\n"
    "GROUPS 2\n"
    "LABEL blade one\n"
    "MATERIAL 2\n"
    "TEXTURE 0\n"
    "FLAG 1A\n"
    "GEOM 3 1\n"
    "0 0 0 0 0 -1\n"
    "0 1 0 0 0 -1 0.5 0.25\n"
    "1 0 0 0 0 -1\n"
    "0 1 2\n"
    "MATERIAL 0\n"
    "TEXTURE 1\n"
    "ZBIAS 1\n"
    "TEXWRAP UV\n"
    "NONORMAL\n"
    "FLIP\n"
    "DYNAMIC\n"
    "GEOM 3 1\n"
    "0 0 0\n"
    "0 2 0 0.5\n"
    "2 0 0\n"
    "0 1 2\n"
    "MATERIALS 2\n"
    "olive\n"
    "glass pane\n"
    "MATERIAL olive\n"
    "0.3 0.4 0.2 1\n"
    "0.3 0.4 0.2 1\n"
    "0.1 0.1 0.1 1 10\n"
    "0 0 0 1\n"
    "MATERIAL glass pane\n"
    "0.1 0.2 0.3 0.5\n"
    "0.1 0.2 0.3 1\n"
    "0.5 0.5 0.5 1 40\n"
    "0 0 0 1\n"
    "TEXTURES 1\n"
    "panel.dds\n";

// The second group's geometry, to be replaced.
const char kSecondGeometry[] = "GEOM 3 1\n0 0 0\n0 2 0 0.5\n2 0 0\n0 1 2\n";

Mesh parse(const std::string &text) {
  std::istringstream in(text);
  return read_mesh(in, "test.msh");
}

std::string error_of(const std::string &text) {
  try {
    parse(text);
  } catch (const MeshFormatError &e) {
    return e.what();
  }
  return "";
}

std::string replaced(std::string s, const std::string &from, const std::string &to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(MeshFile, ReadsEveryPartOfTheFormat) {
  const Mesh m = parse(kGood);
  EXPECT_TRUE(m.static_mesh);
  ASSERT_EQ(m.groups.size(), 2u);
  const auto &g = m.groups[0];
  EXPECT_EQ(g.label, "blade one");
  EXPECT_EQ(g.material, 2);
  EXPECT_TRUE(g.has_flags);
  EXPECT_EQ(g.flags, 0x1Au);
  ASSERT_EQ(g.vertices.size(), 3u);
  EXPECT_FALSE(g.vertices[0].has_uv);
  EXPECT_TRUE(g.vertices[1].has_uv);
  EXPECT_FLOAT_EQ(g.vertices[1].uv[1], 0.25f);
  EXPECT_FLOAT_EQ(g.vertices[2].pos[0], 1.0f);
  EXPECT_EQ(g.triangles.at(0), (sim::mesh::Triangle{0, 1, 2}));
  EXPECT_FALSE(g.no_normal || g.flip || g.is_static || g.is_dynamic);
  const auto &h = m.groups[1];
  EXPECT_EQ(h.texture, 1);
  EXPECT_EQ(h.zbias, "1");
  EXPECT_EQ(h.texwrap, "UV");
  EXPECT_TRUE(h.no_normal && h.flip && h.is_dynamic && !h.is_static);
  // fewer than six numbers: the normal comes from the face, whose front winds clockwise
  for (const auto &v : h.vertices) {
    EXPECT_FALSE(v.has_normal);
    EXPECT_EQ(v.normal, (std::array<float, 3>{0, 0, -1}));
  }
  EXPECT_FLOAT_EQ(h.vertices[1].pos[1], 2.0f);
  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.materials[1].name, "glass pane");
  EXPECT_FLOAT_EQ(m.materials[1].diffuse[3], 0.5f);
  EXPECT_FLOAT_EQ(m.materials[1].power, 40.0f);
  EXPECT_EQ(m.textures, std::vector<std::string>{"panel.dds"});
}

TEST(MeshFile, WhatIsWrittenReadsBackTheSame) {
  const Mesh m = parse(kGood);
  std::ostringstream out;
  sim::mesh::write_mesh(out, m);
  const Mesh back = parse(out.str());
  std::ostringstream again;
  sim::mesh::write_mesh(again, back);
  EXPECT_EQ(out.str(), again.str());
  EXPECT_TRUE(back.static_mesh);
  EXPECT_EQ(back.groups[0].label, "blade one");
  EXPECT_EQ(back.groups[0].flags, 0x1Au);
  EXPECT_FALSE(back.groups[1].has_flags);
  EXPECT_TRUE(back.groups[1].flip && back.groups[1].is_dynamic);
  EXPECT_EQ(back.groups[1].texwrap, "UV");
  EXPECT_FALSE(back.groups[1].vertices[0].has_normal) << "a computed normal stays computed";
  EXPECT_FLOAT_EQ(back.materials[0].specular[0], 0.1f);
  // blank lines and Windows line ends are allowed after the first line
  EXPECT_NO_THROW(parse(replaced(replaced(kGood, "GROUPS 2\n", "\nGROUPS 2\r\n\n"), "0 1 2\n", "0 1 2\r\n")));
  EXPECT_NO_THROW(parse(replaced(kGood, "MSHX1\n", "MSHX1\r\n")));
  EXPECT_FALSE(parse(replaced(kGood, "STATICMESH\n", "")).static_mesh);
}

TEST(MeshFile, RefusesBadFilesNamingTheLine) {
  const std::string good = kGood;
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "test.msh:1: unexpected end of file, expected MSHX1"},
      {"MSHX2\n", "test.msh:1: not a mesh file"},
      {"\n" + good, "test.msh:1: not a mesh file: the first line is not exactly MSHX1"},
      {" " + good, "test.msh:1: not a mesh file: the first line is not exactly MSHX1"},
      {replaced(good, "GROUPS 2", "GROUPS two"), "test.msh:3: bad group count 'two'"},
      {replaced(good, "GROUPS 2", "GROUPS -1"), "test.msh:3: bad group count"},
      {replaced(good, "GROUPS 2", "GROUPS 99999999999"), "test.msh:3: group count 99999999999 is too large"},
      {replaced(good, "STATICMESH", "STATICMESH 1"), "test.msh:2: STATICMESH takes no value"},
      {replaced(good, "STATICMESH", "SHINY"), "test.msh:2: expected GROUPS, found 'SHINY'"},
      {replaced(good, "FLAG 1A", "FLAG 1Z"), "test.msh:7: bad FLAG '1Z'"},
      {replaced(good, "FLAG 1A", "SHINY 1"), "test.msh:7: unknown group keyword 'SHINY' in group 0"},
      {replaced(good, "FLIP", "FLIP 1"), "test.msh:18: FLIP takes no value"},
      {replaced(good, "TEXWRAP UV", "TEXWRAP"), "test.msh:16: TEXWRAP takes a value"},
      {replaced(good, "GEOM 3 1", "GEOM 3"), "test.msh:8: GEOM takes 2 value(s)"},
      // a damaged count is read against the lines that follow, never allocated for up front
      {replaced(good, "GEOM 3 1", "GEOM 49999999 49999999"), "test.msh:13: a vertex is"},
      {replaced(good, "0 1 0 0 0 -1 0.5 0.25", "0 1 0 0 0 -1 0.5 0.25 9"), "test.msh:10: a vertex is"},
      {replaced(good, "0 1 0 0 0 -1 0.5 0.25", "0 1 0 0 0 -1 0.5"), "test.msh:10: a vertex is"},
      {replaced(good, "0 2 0 0.5", "0 2"), "test.msh:22: a vertex is"},
      {replaced(good, "1 0 0 0 0 -1", "1 0 nan 0 0 -1"), "test.msh:11: bad number 'nan'"},
      {replaced(good, "0 2 0 0.5", "0 2 0 x"), "test.msh:22: bad number 'x'"},
      {replaced(good, "0 1 2", "0 1 3"), "test.msh:12: vertex index 3 outside the group's 3"},
      {replaced(good, "0 1 2", "0 1"), "test.msh:12: a triangle is three vertex indices"},
      {replaced(good, "MATERIAL 2", "MATERIAL 3"), "test.msh:5: material 3 of group 0 is not in the file's 2"},
      {replaced(good, "TEXTURE 1", "TEXTURE 2"), "test.msh:14: texture 2 of group 1 is not in the file's 1"},
      {replaced(good, "MATERIAL glass pane", "MATERIAL glass"), "test.msh:33: material 'glass' where 'glass pane'"},
      {replaced(good, "0.5 0.5 0.5 1 40", "0.5 0.5 0.5 1"), "test.msh:36: the specular colour is 'r g b a power'"},
      // cut short in the middle of a group, of the materials, before or in the textures
      {good.substr(0, good.find("1 0 0 0 0 -1")), "test.msh:11: unexpected end of file, expected a vertex"},
      {good.substr(0, good.find("MATERIAL olive")), "test.msh:28: unexpected end of file, expected MATERIAL"},
      {good.substr(0, good.find("TEXTURES")), "test.msh:38: unexpected end of file, expected TEXTURES"},
      {replaced(good, "TEXTURES 1\npanel.dds\n", "TEXTURES 1\n"), "test.msh:39: unexpected end of file, expected a "
                                                                   "texture file name"},
  };
  for (const auto &c : cases) {
    const std::string e = error_of(c.text);
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << "got: " << e << "\nwanted: " << c.error;
  }
}

// What the simulator's reader would misread is refused, saying what the simulator would do.
TEST(MeshFile, RefusesWhatTheSimulatorWouldMisread) {
  const std::string good = kGood;
  const std::string renumbers = "the simulator drops it and renumbers every later group";
  const std::string stops = "the simulator reads at most 255 a line and stops reading the mesh here";
  const std::string long_label = "LABEL " + std::string(250, 'x');   // 256 characters
  const struct {
    std::string text, error;
  } cases[] = {
      {replaced(good, kSecondGeometry, "GEOM 0 0\n"), "test.msh:20: group 1 has no vertices: " + renumbers},
      {replaced(good, kSecondGeometry, "GEOM 3 0\n0 0 0\n0 2 0\n2 0 0\n"),
       "test.msh:20: group 1 has no triangles: " + renumbers},
      {replaced(good, "GEOM 3 1", "GEOM 0 1"), "test.msh:8: group 0 has no vertices: " + renumbers},
      {replaced(good, "LABEL blade one", long_label), "test.msh:4: a line of 256 characters: " + stops},
      {replaced(good, "LABEL blade one", long_label + "\r"), "test.msh:4: a line of 257 characters: " + stops},
      {replaced(good, "GROUPS 2\n", "GROUPS 2\n" + std::string(300, ' ') + "\n"),
       "test.msh:4: a line of 300 characters: " + stops},
      {replaced(good, "panel.dds", std::string(260, 'p') + ".dds"), "test.msh:39: a line of 264 characters: " + stops},
  };
  for (const auto &c : cases) {
    const std::string e = error_of(c.text);
    EXPECT_EQ(e, c.error);
  }
  // 255 characters still fit the simulator's line
  EXPECT_EQ(parse(replaced(good, "LABEL blade one", "LABEL " + std::string(249, 'x'))).groups[0].label.size(), 249u);
}

// Every way of writing a number the C library reads gives the value it gives, to the bit: the
// plain decimals of a mesh, and the rarer forms (a sign, hexadecimal, a value too small for a
// float or even for a double) that a quicker reading might take differently.
TEST(MeshFile, NumbersReadAsTheCLibraryReadsThem) {
  const char *words[] = {"0.1", "-0.70710677", "3.4028235e38", "1e-38", "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827", "2.5e-3", "+1.5", "0x1.8p1", "1e-400", "-0"};
  for (const char *w : words) {
    const float expected = static_cast<float>(std::strtod(w, nullptr));
    const Mesh m = parse(replaced(kGood, "1 0 0 0 0 -1", std::string(w) + " 0 0 0 0 -1"));
    const float got = m.groups[0].vertices[2].pos[0];
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << w << ": " << got << ", wanted " << expected;
  }
  EXPECT_EQ(parse(replaced(kGood, "GROUPS 2", "GROUPS +2")).groups.size(), 2u);
  for (const char *bad : {"1e400", "inf", "1.5f", "1,5", "--1", "0x"}) {
    const std::string e = error_of(replaced(kGood, "1 0 0 0 0 -1", std::string(bad) + " 0 0 0 0 -1"));
    EXPECT_EQ(e, std::string("test.msh:11: bad number '") + bad + "'") << bad;
  }
}

// A file is read as the same text a stream gives, its last line with or without a line end.
TEST(MeshFile, AFileReadsAsItsText) {
  const std::string path = ::testing::TempDir() + "mesh_file_test.msh";
  const std::string text = std::string(kGood).substr(0, sizeof kGood - 2);   // no line end after the last
  std::ofstream(path, std::ios::binary) << text;
  const Mesh m = sim::mesh::read_mesh_file(path);
  EXPECT_EQ(m.textures, std::vector<std::string>{"panel.dds"});
  std::ostringstream a, b;
  sim::mesh::write_mesh(a, m);
  sim::mesh::write_mesh(b, parse(kGood));
  EXPECT_EQ(a.str(), b.str());
  std::remove(path.c_str());
}

TEST(MeshFile, AMissingFileIsAnError) {
  EXPECT_THROW(sim::mesh::read_mesh_file("/nonexistent/Stryvel.msh"), MeshFormatError);
}

}  // namespace
