// The text mesh format: what the writer writes the reader reads back, and every malformed or
// truncated file is refused with its file name and the line at fault.
#include <gtest/gtest.h>

#include <sstream>

#include "sim/mesh/mesh_file.h"

namespace {

using sim::mesh::Mesh;
using sim::mesh::MeshFormatError;
using sim::mesh::read_mesh;

// Two groups (one empty), two materials, one texture.
const char kGood[] =
    "MSHX1\n"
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
    "GEOM 0 0\n"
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
  EXPECT_TRUE(m.groups[1].vertices.empty());
  EXPECT_EQ(m.groups[1].texture, 1);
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
  EXPECT_EQ(back.groups[0].label, "blade one");
  EXPECT_EQ(back.groups[0].flags, 0x1Au);
  EXPECT_FALSE(back.groups[1].has_flags);
  EXPECT_FLOAT_EQ(back.materials[0].specular[0], 0.1f);
  // blank lines and Windows line ends are allowed
  EXPECT_NO_THROW(parse(replaced(replaced(kGood, "GROUPS 2\n", "\nGROUPS 2\r\n\n"), "0 1 2\n", "0 1 2\r\n")));
}

TEST(MeshFile, RefusesBadFilesNamingTheLine) {
  const std::string good = kGood;
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "test.msh:1: unexpected end of file, expected MSHX1"},
      {"MSHX2\n", "test.msh:1: not a mesh file"},
      {replaced(good, "GROUPS 2", "GROUPS two"), "test.msh:2: bad group count 'two'"},
      {replaced(good, "GROUPS 2", "GROUPS -1"), "test.msh:2: bad group count"},
      {replaced(good, "GROUPS 2", "GROUPS 99999999999"), "test.msh:2: group count 99999999999 is too large"},
      {replaced(good, "FLAG 1A", "FLAG 1Z"), "test.msh:6: bad FLAG '1Z'"},
      {replaced(good, "FLAG 1A", "SHINY 1"), "test.msh:6: unknown group keyword 'SHINY' in group 0"},
      {replaced(good, "GEOM 3 1", "GEOM 3"), "test.msh:7: GEOM takes 2 value(s)"},
      {replaced(good, "0 1 0 0 0 -1 0.5", "0 1 0 0 0 -1 0.5 0.25 9\n"), "test.msh:9: a vertex is"},
      {replaced(good, "1 0 0 0 0 -1", "1 0 nan 0 0 -1"), "test.msh:10: bad number 'nan'"},
      {replaced(good, "0 1 2", "0 1 3"), "test.msh:11: vertex index 3 outside the group's 3"},
      {replaced(good, "0 1 2", "0 1"), "test.msh:11: a triangle is three vertex indices"},
      {replaced(good, "MATERIAL 2", "MATERIAL 3"), "test.msh:4: material 3 of group 0 is not in the file's 2"},
      {replaced(good, "TEXTURE 1", "TEXTURE 2"), "test.msh:13: texture 2 of group 1 is not in the file's 1"},
      {replaced(good, "MATERIAL glass pane", "MATERIAL glass"), "test.msh:23: material 'glass' where 'glass pane'"},
      {replaced(good, "0.5 0.5 0.5 1 40", "0.5 0.5 0.5 1"), "test.msh:26: the specular colour is 'r g b a power'"},
      {replaced(good, "TEXTURES 1\npanel.dds\n", "TEXTURES 1\n"), "test.msh:29: unexpected end of file, expected a "
                                                                   "texture file name"},
      // cut short in the middle of a group, of the materials, before the textures
      {good.substr(0, good.find("1 0 0 0 0 -1")), "test.msh:10: unexpected end of file, expected a vertex"},
      {good.substr(0, good.find("MATERIAL olive")), "test.msh:18: unexpected end of file, expected MATERIAL"},
      {good.substr(0, good.find("TEXTURES")), "test.msh:28: unexpected end of file, expected TEXTURES"},
  };
  for (const auto &c : cases) {
    const std::string e = error_of(c.text);
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << "got: " << e << "\nwanted: " << c.error;
  }
}

TEST(MeshFile, AMissingFileIsAnError) {
  EXPECT_THROW(sim::mesh::read_mesh_file("/nonexistent/Stryvel.msh"), MeshFormatError);
}

}  // namespace
