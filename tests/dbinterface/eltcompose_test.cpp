// SPDX-License-Identifier: MIT
// The element pages composed from the elements the road keeps are byte for byte those the
// topology loader builds where the run holds no pages: for ids with gaps or in order, node
// ids with gaps, attributes that change, and ISYS words that are 0 first and not later.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "kvr7dbio.h"
#include "modeldb/dbpage.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

struct ComposeCase {
  const char* name;
  int32_t elementStep;  // element id k is 1 + (k - 1) x step
  int32_t nodeStep;     // node id k is 1 + (k - 1) x step
  int32_t isysFrom;     // the first element with an ISYS word not 0 (0: none)
};

void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class ComposedElementPages : public test::SessionFixture,
                             public ::testing::WithParamInterface<ComposeCase> {
 protected:
  static constexpr int32_t kSide = 40;  // elements along a side: pages of dataset 6 enough

  void TearDown() override {
    setHeldPageLimit(0);
    SessionFixture::TearDown();
  }

  static int32_t node(const ComposeCase& c, int32_t i, int32_t j) {
    return 1 + (i + (kSide + 1) * j) * c.nodeStep;
  }

  // A session writing the plate of case C with the page limit LIMIT (0: the default); the
  // bytes of PLATE.M71 and PLATE.V71.
  std::vector<std::string> session(const ComposeCase& c, int64_t limit) {
    std::remove(dir.file("PLATE.M71").c_str());
    std::remove(dir.file("PLATE.V71").c_str());
    setHeldPageLimit(limit);
    EXPECT_EQ(begin(kOutputDatabase), 0);
    EXPECT_EQ(header(1, 1, "PLATE", kA), 0);
    EXPECT_EQ(header(2, 1, "", kA), 0);
    for (int32_t j = 0; j <= kSide; ++j) {
      for (int32_t i = 0; i <= kSide; ++i) {
        int32_t ierr = -1;
        DICOR(node(c, i, j), static_cast<float>(i), static_cast<float>(j), 0.0f, 0, ierr, su(kA));
        EXPECT_EQ(ierr, 0);
      }
    }
    EXPECT_EQ(dilim(kA), 0);
    EXPECT_EQ(header(3, 1, "", kB), 0);
    for (int32_t e = 0; e < kSide * kSide; ++e) {
      const int32_t i = e % kSide;
      const int32_t j = e / kSide;
      const std::vector<int32_t> nodes = {node(c, i, j), node(c, i + 1, j), node(c, i + 1, j + 1),
                                          node(c, i, j + 1)};
      const int32_t isys = c.isysFrom > 0 && e + 1 >= c.isysFrom && e % 3 != 0 ? 1 + e % 5 : 0;
      int32_t ierr = -1;
      DITOP(1 + e * c.elementStep, kQU4, 1 + j % 3, 1 + i % 2, nodes, isys, ierr, su(kB));
      EXPECT_EQ(ierr, 0);
    }
    EXPECT_EQ(dilim(kB), 0);
    EXPECT_EQ(distp(), 0);
    EXPECT_EQ(heldPageStatistics().fellBack, limit > 0);
    return {test::readFile(dir.file("PLATE.M71")), test::readFile(dir.file("PLATE.V71"))};
  }
};

TEST_P(ComposedElementPages, AreThePagesTheLoaderBuilds) {
  const ComposeCase& c = GetParam();
  // A limit below a page: the run holds none and composes none.
  const std::vector<std::string> built = session(c, 1);
  const std::vector<std::string> composed = session(c, 0);
  ASSERT_FALSE(built[1].empty());
  EXPECT_TRUE(composed[0] == built[0]) << "PLATE.M71";
  EXPECT_EQ(composed[1].size(), built[1].size());
  EXPECT_TRUE(composed[1] == built[1]) << "PLATE.V71";
}

INSTANTIATE_TEST_SUITE_P(
    Plates, ComposedElementPages,
    ::testing::Values(ComposeCase{"Consecutive", 1, 1, 0},
                      ComposeCase{"IdsWithGaps", 7, 3, 0},
                      ComposeCase{"IsysFromTheFirst", 1, 1, 1},
                      ComposeCase{"IsysLaterAndGaps", 2, 5, 777}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr
