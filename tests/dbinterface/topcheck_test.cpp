// SPDX-License-Identifier: MIT
#include "dbinterface/topcheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "dbinterface/dipnc.h"
#include "dbinterface/own/ldframe.h"
#include "kvr7dbio.h"
#include "loaderfixture.h"

namespace kvr {
namespace {

class ElementNodeCheck : public test::LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }

  void loadNodeIds(const std::vector<int32_t>& ids) {
    beginDataset(2);
    for (int32_t id : ids) node(id, 0, 0, 0);
    endDataset();
    ASSERT_EQ(load(DIPNC), 0);
  }
};

// Each way the nodes are held answers for its members and for ids around and between
// them: ids without a gap (a range), with gaps (a bitmap), and too sparse for a bitmap (a
// hash table).
struct HeldCase {
  const char* what;
  std::vector<int32_t> nodes;
  std::vector<int32_t> others;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.what; }

class ElementNodeIds : public ElementNodeCheck, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(ElementNodeIds, TheModelsNodesAndNoOthers) {
  const HeldCase& c = GetParam();
  loadNodeIds(c.nodes);
  ModelNodeIds ids;
  ids.load(gLdPage);
  EXPECT_TRUE(ids.known());
  for (int32_t id : c.nodes) EXPECT_TRUE(ids.has(id)) << id;
  for (int32_t id : c.others) EXPECT_FALSE(ids.has(id)) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Held, ElementNodeIds,
    ::testing::Values(
        HeldCase{"range", {3, 4, 5}, {0, 2, 6, -3, INT_MIN, INT_MAX}},
        HeldCase{"bitmap", {1, 2, 4, 9, 200}, {0, 3, 5, 8, 10, 199, 201, INT_MAX}},
        HeldCase{"hash", {1, 40000000, 1 << 30, INT_MAX}, {0, 2, 39999999, 40000001, (1 << 30) - 1, -1}}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.what); });

TEST_F(ElementNodeCheck, NodesNotLoadedTestNothing) {
  ModelNodeIds ids;
  ids.load(gLdPage);
  EXPECT_FALSE(ids.known());
  EXPECT_TRUE(ids.has(12345));
}

// The topology loader stops at the first element that names a node the model lacks, with
// the element and the node named; the dataset is not recorded.
TEST_F(ElementNodeCheck, TheTopologyLoaderRefusesAnUnknownNode) {
  loadNodeIds({1, 2, 3, 4, 6});
  beginDataset(3);
  element(10, KVR_ELEMENT_QU4, {1, 2, 3, 4});
  element(11, KVR_ELEMENT_TR3, {2, 6, 5});
  element(12, KVR_ELEMENT_TR3, {7, 8, 9});
  endDataset();
  EXPECT_EQ(load(DIPET), KVR_IERR_NODE_NOT_IN_MODEL);
  const std::vector<std::string> lines = messages();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], errorLine(KVR_IERR_NODE_NOT_IN_MODEL, "DIPET", 11));
  EXPECT_EQ(lines.back(),
            " DI    : DIPET : NODE NAMED IS NOT A NODE OF THE MODEL              : (         5)");
  EXPECT_EQ(recorded(6), 0);
}

}  // namespace
}  // namespace kvr
