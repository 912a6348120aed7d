// SPDX-License-Identifier: MIT
// The named constants of kvr7dbio.h and the Fortran module, and the shape table of
// docs/reference.md, against the tables they are written from (publicnames.h): the
// element library's shape table and the message table DIETAB. A shape or a code added
// to a table, or a name or text changed there, fails this test until the files are
// written again (the target update_public_names); a constant of these kinds written by
// hand outside the blocks fails it too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dbinterface/dietab.h"
#include "modeldb/elttab.h"
#include "publicnames.h"

namespace kvr {
namespace {

namespace pn = docs::publicnames;

// FILE of the source tree (relative to its top); empty when it cannot be read.
std::string treeFile(const std::string& file) {
  const char* tests = std::getenv("KVR_TEST_SOURCE");
  if (tests == nullptr) return {};
  std::ifstream in(std::string(tests) + "/../" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every "PREFIX<NAME> = <number>" of TEXT, by name (comments not told apart: the texts of
// the tables hold no such pattern).
std::map<std::string, int32_t> definitions(const std::string& text, const std::string& prefix) {
  std::map<std::string, int32_t> out;
  const std::regex entry("(" + prefix + R"([A-Z0-9_]+) *= *(\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
    out[(*it)[1].str()] = std::stoi((*it)[2].str());
  }
  return out;
}

TEST(PublicNames, TheFilesHoldTheBlocksTheTablesWrite) {
  for (const pn::Block& block : pn::blocks()) {
    SCOPED_TRACE(block.file + ", block \"" + block.markers.begin + "\"");
    const std::string text = treeFile(block.file);
    ASSERT_FALSE(text.empty()) << "no " << block.file << " (KVR_TEST_SOURCE names the tests folder)";
    const std::string held = pn::blockOf(text, block.markers);
    ASSERT_FALSE(held.empty()) << "the markers are missing, or there twice";
    EXPECT_EQ(held, block.text) << "run the target update_public_names to write the block again";
  }
}

// The header and the module define the shape codes and the IERR codes of the tables and
// no others: no such constant is written outside the blocks. The module's own IERR code,
// KVR_IERR_TEXT_TOO_LONG, is the one beside them, and no code of the table.
TEST(PublicNames, HeaderAndModuleNameEveryShapeAndCodeOnce) {
  std::map<std::string, int32_t> shapes;
  for (const pn::Shape& s : pn::shapes()) shapes[s.constant] = s.code;
  std::map<std::string, int32_t> codes = {{"KVR_IERR_TEXT_TOO_LONG", 300}};
  for (const DietabRow& row : kDietabRows) codes[pn::ierrConstant(row)] = row.code;
  EXPECT_EQ(dietabText(300), "") << "300 is the Fortran module's own code, not the table's";
  for (const std::string file : {"include/kvr7dbio.h", "include/kvr7dbio.f90"}) {
    SCOPED_TRACE(file);
    const std::string text = treeFile(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(definitions(text, "KVR_SHAPE_"), shapes);
    EXPECT_EQ(definitions(text, "KVR_IERR_"), codes);
  }
}

// Every shape with a node count has a constant; a named shape has a family, and a shape
// that an element type maps to has that type's node count, and a family of that type's
// dimension.
TEST(PublicNames, ShapesAgreeWithTheElementTypeTable) {
  int32_t counted = 0;
  for (int32_t s = 1; s <= kShapeCodes; ++s) counted += SHPNOD(ShapeCode{s}) != 0 ? 1 : 0;
  const auto all = pn::shapes();
  EXPECT_EQ(static_cast<int32_t>(all.size()), counted);
  std::set<std::string> constants;
  for (const pn::Shape& s : all) {
    SCOPED_TRACE("shape " + std::to_string(s.code) + " " + s.name);
    EXPECT_TRUE(constants.insert(s.constant).second) << s.constant << " twice";
    if (!s.name.empty()) {
      EXPECT_NE(s.family, "?") << "a name of no family: add its letters to kFamilies";
    }
    if (s.elementType == 0) continue;
    const EltProps& type = ELTPRP(ElementType{s.elementType});
    EXPECT_EQ(type.nodes, s.nodes);
    bool found = false;
    for (const pn::FamilyOfName& f : pn::kFamilies) {
      if (f.family != s.family) continue;
      found = true;
      EXPECT_EQ(f.dimension, type.dimension) << "the family " << s.family;
    }
    EXPECT_TRUE(found);
  }
  // The reading road's shape of a hexahedron is not the writing road's element type.
  const auto shapes = definitions(treeFile("include/kvr7dbio.h"), "KVR_SHAPE_");
  const auto types = definitions(treeFile("include/kvr7dbio.h"), "KVR_ELEMENT_");
  ASSERT_TRUE(shapes.contains("KVR_SHAPE_HE8") && types.contains("KVR_ELEMENT_HE8"));
  EXPECT_EQ(number(SHPMAP(ShapeCode{shapes.at("KVR_SHAPE_HE8")})), types.at("KVR_ELEMENT_HE8"));
  EXPECT_EQ(pn::shapeName(shapes.at("KVR_SHAPE_HE8")), "HE8");
}

TEST(PublicNames, WritingABlockKeepsTheRestOfTheFile) {
  const pn::Markers m{"<<", ">>"};
  const std::string text = "before\n<<\nold\n>>\nafter\n";
  EXPECT_EQ(pn::withBlock(text, m, "<<\nnew\n>>"), "before\n<<\nnew\n>>\nafter\n");
  EXPECT_EQ(pn::blockOf(text, m), "<<\nold\n>>");
  EXPECT_TRUE(pn::withBlock("no markers", m, "x").empty());
  EXPECT_TRUE(pn::blockOf("<<\n>>\n<<\n>>", m).empty()) << "markers there twice";
  EXPECT_TRUE(pn::blockOf(">>\n<<", m).empty()) << "markers out of order";
}

}  // namespace
}  // namespace kvr
