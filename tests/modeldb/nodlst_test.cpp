// SPDX-License-Identifier: MIT
// The entity node lists NDPNT, NDLIN, NDSRF and NDBOD on a small model in the full model
// registry: their appending rule, the list that ends early, the range guards, and the
// node selection that asks them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "modeldb/entrsl.h"
#include "modeldb/nodlst.h"
#include "modeldb/own/modcnt.h"
#include "nodemodelfixture.h"

namespace kvr {
namespace {

class NodeLists : public NodeModel {
 protected:
  void SetUp() override {
    NodeModel::SetUp();
    point(1, 1);
    // Line 3 lists 10, 11, 12; line 4 appends 1, 13, 13, 16; surface 1 lists 13, 13, 14.
    packed(1, {10, 11, 12, 0, 1, 13, 13, 16, 0, 13, 13, 14, 0});
    line(3, {{7, 100}, {13, 1}});
    line(4, {{7, 100}, {13, 5}});
    surface(1, {{6, 100}, {13, 10}});
  }

  Words list = Words(30, -1);
  int32_t count = -1;
  int32_t status = -1;
  Words collected() const { return Words(list.begin(), list.begin() + count); }
};

TEST_F(NodeLists, CollectorsKeepTheDistinctNodesWhenTheListFills) {
  // Three places hold line 4's distinct nodes, two do not.
  NDLIN(4, count, list, 3, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(collected(), (Words{1, 13, 16}));
  NDLIN(4, count, list, 2, status);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(count, 0);
  NDPNT(1, count, list, 0, status);
  EXPECT_EQ(status, 9);
  // Numbers that are no entity collect nothing.
  for (const int32_t n : {0, -1, 99}) {
    NDPNT(n, count, list, 3, status);
    EXPECT_EQ(count + status, 0) << n;
    NDLIN(n, count, list, 3, status);
    EXPECT_EQ(count + status, 0) << n;
    NDSRF(n, count, list, 3, status);
    EXPECT_EQ(count + status, 0) << n;
    NDBOD(n, count, list, 3, status);
    EXPECT_EQ(count + status, 0) << n;
  }
}

TEST_F(NodeLists, ASurfaceListEndingEarlyIsTakenAsRead) {
  // The list ends before L entries: taken as read, without the final cut.
  NDSRF(1, count, list, 5, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(collected(), (Words{13, 13, 14}));
}

TEST_F(NodeLists, AMeshWhoseLastElementIsMissingGivesNoNodes) {
  gModCnt.word(kCntNodeListBound) = 100;  // no limit reached before the last element
  for (int32_t e = 1; e <= 4; ++e) quad(e, {e, e + 1, e + 5, e + 6});
  body(1, {{9, 1}, {10, 4}});
  NDBOD(1, count, list, 30, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 10);
  body(1, {{9, 1}, {10, 5}});  // one element more than the model has
  NDBOD(1, count, list, 30, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 0);
  // A range that begins past the highest element is no mesh.
  body(1, {{9, 5}, {10, 6}});
  NDBOD(1, count, list, 30, status);
  EXPECT_EQ(count + status, 0);
}

TEST_F(NodeLists, EntitySelectionUsesTheQueries) {
  int32_t none = -1;
  ENTRSL(2, 3, list, 10, count, none);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(collected(), (Words{10, 11, 12}));
}

}  // namespace
}  // namespace kvr
