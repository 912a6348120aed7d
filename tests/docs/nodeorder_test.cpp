// SPDX-License-Identifier: MIT
// The node-order section of docs/reference.md against the element library's tables
// (nodeorder.h): a change of a face, an edge or a node count fails this test until the
// page is written again (the target update_node_order).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "modeldb/elttab.h"
#include "nodeorder.h"

namespace kvr {
namespace {

namespace no = docs::nodeorder;

std::string referencePage() {
  const char* tests = std::getenv("KVR_TEST_SOURCE");
  if (tests == nullptr) return {};
  std::ifstream in(std::string(tests) + "/../docs/reference.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NodeOrderPage, IsTheElementLibrarys) {
  const std::string page = referencePage();
  ASSERT_FALSE(page.empty()) << "no docs/reference.md (KVR_TEST_SOURCE names the tests folder)";
  const std::string held = no::sectionOf(page);
  ASSERT_FALSE(held.empty()) << "docs/reference.md has no node-order markers";
  EXPECT_EQ(held, no::section()) << "run the target update_node_order to write the page again";
}

// The positions the page calls corners are the element types' corners, and every node of
// a type with lists has its place: the lists and the type table tell one story.
TEST(NodeOrderPage, CornersAndPlacesAgreeWithTheTypeTable) {
  for (int32_t t = 1; t <= kElementTypes; ++t) {
    const EltProps& props = ELTPRP(ElementType{t});
    if (props.nodes == 0) continue;
    const int32_t shape = no::shapeOfType(t);
    const no::Family f = no::familyOf(t, shape);
    if (f == no::Family::Other || f == no::Family::Point) continue;
    SCOPED_TRACE("element type " + std::to_string(t));
    const no::ShapeLists lists = no::listsOf(shape);
    const no::Positions p = no::positionsOf(t, f, lists);
    EXPECT_EQ(static_cast<int32_t>(p.corners.size()), props.corners);
    const std::size_t placed = p.corners.size() + p.onEdge.size() + p.onFace.size() + p.inside.size();
    EXPECT_EQ(placed, static_cast<std::size_t>(props.nodes));
    if (f == no::Family::Solid) {
      EXPECT_EQ(static_cast<int32_t>(lists.positive.size()), props.faces);
      EXPECT_EQ(static_cast<int32_t>(lists.negative.size()), props.edges);
    }
    if (f == no::Family::Surface) {
      EXPECT_EQ(static_cast<int32_t>(lists.positive.size()), props.edges);
      EXPECT_EQ(p.inside.size(), static_cast<std::size_t>(props.interior));
    }
  }
}

TEST(NodeOrderPage, WritingTheSectionKeepsTheRestOfThePage) {
  const std::string page = "before\n" + std::string(no::kBegin) + "\nold\n" + std::string(no::kEnd) + "\nafter\n";
  const std::string updated = no::withSection(page, no::section());
  EXPECT_EQ(updated.substr(0, 7), "before\n");
  EXPECT_EQ(updated.substr(updated.size() - 7), "\nafter\n");
  EXPECT_EQ(no::sectionOf(updated), no::section());
  EXPECT_TRUE(no::withSection("no markers", "x").empty());
}

}  // namespace
}  // namespace kvr
