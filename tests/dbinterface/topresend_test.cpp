// SPDX-License-Identifier: MIT
// A topology refused at its processing because an element names a node the model lacks,
// cleaned and sent again right: the pages the refused loader took are given back, so the
// files are byte for byte those of a session that sent the topology right at once, also
// where the run holds no pages in memory and the refused pages went to the file as they
// were made (they are cut off it), and with a dataset loaded after the topology.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "kvr7dbio.h"
#include "modeldb/dbpage.h"
#include "modeldb/heldpages.h"
#include "sessionfixture.h"

namespace kvr {
namespace {

struct ResendCase {
  const char* name;
  int32_t side;       // elements along each side of the plate
  int32_t bad;        // the element that names a missing node in the refused topology
  int64_t heldLimit;  // the bytes of pages held in memory (0: the default)
  int32_t extra = 0;  // elements the refused topology holds beyond the plate's, BAD after them
};

void PrintTo(const ResendCase& c, std::ostream* os) { *os << c.name; }

class TopologySentAgain : public test::SessionFixture,
                          public ::testing::WithParamInterface<ResendCase> {
 protected:
  void TearDown() override {
    setHeldPageLimit(0);
    SessionFixture::TearDown();
  }

  static int32_t plateNode(int32_t side, int32_t i, int32_t j) { return 1 + i + (side + 1) * j; }

  // The topology of the plate on unit K, with EXTRA elements more (the plate's again,
  // under ids of their own); element BAD (0 none) names a node past the last.
  static int32_t sendTopology(int32_t side, int32_t bad, int32_t k, int32_t extra = 0) {
    EXPECT_EQ(header(3, 1, "", k), 0);
    int32_t id = 0;
    for (int32_t e = 0; e < side * side + extra; ++e) {
      const int32_t i = e % side;
      const int32_t j = e / side % side;
      std::vector<int32_t> nodes = {plateNode(side, i, j), plateNode(side, i + 1, j),
                                    plateNode(side, i + 1, j + 1), plateNode(side, i, j + 1)};
      if (++id == bad) nodes[2] = plateNode(side, side, side) + 1;
      int32_t ierr = -1;
      DITOP(id, kQU4, 1 + j % 2, 1, nodes, 0, ierr, su(k));
      EXPECT_EQ(ierr, 0);
    }
    return dilim(k);
  }

  // A whole session writing the plate of case C, its topology refused first when REFUSED;
  // the bytes of PLATE.M71 and PLATE.V71.
  std::vector<std::string> session(const ResendCase& c, bool refused) {
    std::remove(dir.file("PLATE.M71").c_str());
    std::remove(dir.file("PLATE.V71").c_str());
    setHeldPageLimit(c.heldLimit);
    EXPECT_EQ(begin(kOutputDatabase), 0);
    EXPECT_EQ(header(1, 1, "PLATE", kA), 0);
    EXPECT_EQ(header(2, 1, "", kA), 0);
    for (int32_t j = 0; j <= c.side; ++j) {
      for (int32_t i = 0; i <= c.side; ++i) {
        int32_t ierr = -1;
        DICOR(plateNode(c.side, i, j), static_cast<float>(i), static_cast<float>(j), 0.0f, 0,
              ierr, su(kA));
        EXPECT_EQ(ierr, 0);
      }
    }
    EXPECT_EQ(dilim(kA), 0);
    if (refused) {
      EXPECT_EQ(sendTopology(c.side, c.bad, kB, c.extra), KVR_IERR_NODE_NOT_IN_MODEL);
      EXPECT_EQ(dierr(1, kB), 0);
    }
    EXPECT_EQ(sendTopology(c.side, 0, kB), 0);
    EXPECT_EQ(header(41, 1, "", kA), 0);
    int32_t ierr = -1;
    DICON(1, 123, 0, 0, ierr, su(kA));
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dilim(kA), 0);
    EXPECT_EQ(distp(), 0);
    EXPECT_EQ(heldPageStatistics().fellBack, c.heldLimit > 0) << "the pages went to the file";
    return {test::readFile(dir.file("PLATE.M71")), test::readFile(dir.file("PLATE.V71"))};
  }
};

TEST_P(TopologySentAgain, LeavesTheFilesOfATopologySentRight) {
  const ResendCase& c = GetParam();
  const std::vector<std::string> right = session(c, false);
  const std::vector<std::string> resent = session(c, true);
  ASSERT_FALSE(right[1].empty());
  EXPECT_EQ(resent[0].size(), right[0].size());
  EXPECT_TRUE(resent[0] == right[0]) << "PLATE.M71";
  EXPECT_EQ(resent[1].size(), right[1].size());
  EXPECT_TRUE(resent[1] == right[1]) << "PLATE.V71";
}

INSTANTIATE_TEST_SUITE_P(
    Plates, TopologySentAgain,
    ::testing::Values(ResendCase{"FirstElementPagesHeld", 20, 1, 0},
                      ResendCase{"LastElementPagesHeld", 20, 400, 0},
                      // A limit below a page: the run holds none, and every page goes to
                      // the file as it is made.
                      ResendCase{"LastElementPagesToTheFile", 20, 400, 1},
                      ResendCase{"MiddleElementPagesToTheFile", 20, 250, 1},
                      // The refused topology ran to more pages than the rest of the
                      // session writes after it, and past the pages gathered for one
                      // write (1 MiB): those it wrote are cut off the file.
                      ResendCase{"LongerTopologyPagesToTheFile", 20, 20400, 1, 20000}),
    [](const ::testing::TestParamInfo<ResendCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr
