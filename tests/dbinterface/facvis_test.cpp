// SPDX-License-Identifier: MIT
#include "dbinterface/facvis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dbinterface/own/ldframe.h"
#include "runtime/own/displaystate.h"
#include "workarrayfixture.h"

namespace kvr {
namespace {

using test::Point;
using test::TestElement;

TEST(Elmsel, BitOfTheSelectionMap) {
  // Word 1: bits 0 and 30; word 2: bit 0; word 3 (a map starting at word 2): bit 1.
  const std::array<int32_t, 3> map{1 | 1 << 30, 1, 2};
  struct Case {
    int32_t k, selection, set;
  };
  const Case cases[] = {
      {1, 1, 1},  {2, 1, 0},  {31, 1, 1}, {32, 1, 1}, {33, 1, 0},
      {32, 2, 0}, {33, 2, 1}, {0, 1, 0},  {-5, 1, 0}, {94, 1, 0},  // past the map
      {1, 0, 0},                                                   // before it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ELMSEL(map, c.k, c.selection), c.set) << c.k << " from word " << c.selection;
  }
}

TEST(Facvis, FoldTestIsStrictAtItsBounds) {
  const std::pair<float, bool> cases[] = {
      {0.0f, false},   {30.0f, false},  {35.0f, false}, {35.01f, true}, {40.0f, true},
      {90.0f, true},   {144.99f, true}, {145.0f, false}, {150.0f, false}, {180.0f, false},
      {215.0f, false}, {220.0f, true},
  };
  for (const auto& [angle, shown] : cases) EXPECT_EQ(foldShown(angle), shown) << angle;
}

class FaceTest : public test::WorkArrayFixture {
 protected:
  // The edge record of the edge from node A to node B shared by KEYS.
  static std::vector<int32_t> edge(int32_t a, int32_t b, const std::vector<int32_t>& keys) {
    const auto k = static_cast<int32_t>(keys.size());
    std::vector<int32_t> r = {2, 2 + 3 + k, k, a, b};
    r.insert(r.end(), keys.begin(), keys.end());
    return r;
  }
  static int32_t drawn(const std::vector<int32_t>& record) {
    std::vector<int32_t> work(200);
    int32_t d = -1;
    FACVIS(record, work, 1, d);
    return d;
  }

  // Two squares sharing the edge from node 1 to node 2 (the x axis): the first in z = 0,
  // the second turned about the edge so that the normals are PHI degrees apart.
  static std::vector<Point> hinge(double phi) {
    const auto c = static_cast<float>(std::cos(phi * M_PI / 180.0));
    const auto s = static_cast<float>(std::sin(phi * M_PI / 180.0));
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, c, s}, {0, c, s}};
  }
  static std::vector<TestElement> shells() { return {{1, 9, {1, 2, 3, 4}}, {2, 9, {2, 1, 6, 5}}}; }

  // Two unit bricks side by side along x, sharing the face x = 1 (nodes 2, 3, 7, 6):
  // face 2 of the first, face 4 of the second, unless AWARE is false.
  static void bricks(bool aware) {
    const std::vector<Point> nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                                      {2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}};
    const std::vector<int32_t> none(6, 0);
    build(nodes, {{1, 1, {1, 2, 3, 4, 5, 6, 7, 8}, aware ? std::vector<int32_t>{0, 2, 0, 0, 0, 0} : none},
                  {2, 1, {2, 9, 10, 3, 6, 11, 12, 7}, aware ? std::vector<int32_t>{0, 0, 0, 1, 0, 0} : none}});
  }
};

TEST_F(FaceTest, ShellsDrawTheirEdgeWhereTheyFold) {
  build(hinge(0), shells());
  const std::pair<double, int32_t> cases[] = {{0, 0},  {30, 0}, {150, 0}, {180, 0},
                                              {40, 1}, {90, 1}, {140, 1}};
  for (const auto& [phi, shown] : cases) {
    const std::vector<Point> nodes = hinge(phi);
    setNode(5, nodes[4]);
    setNode(6, nodes[5]);
    EXPECT_EQ(drawn(edge(1, 2, {1, 2})), shown) << phi;
    EXPECT_EQ(drawn(edge(2, 1, {2, 1})), shown) << phi << " the other way";
  }
  // One shell alone, and an edge the shells do not have.
  EXPECT_EQ(drawn(edge(1, 2, {1})), 0);
  EXPECT_EQ(drawn(edge(2, 3, {1, 2})), 0);
}

TEST_F(FaceTest, FilteredElementsTakeNoPart) {
  build(hinge(90), shells());
  gDspSta.elementFilter = 1;
  gDspSta.elementSelection = {1 << 0};  // shell 1 only
  EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 0);
  gDspSta.elementSelection = {1 << 0 | 1 << 1};
  EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 1);
  // The map may start further on in its words.
  gDspSta.elementSelection = {0, 1 << 0 | 1 << 1};
  gDspSta.selectionRecord = 2;
  EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 1);
  gDspSta.elementFilter = 0;
  gDspSta.elementSelection = {};
  EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 1);
}

TEST_F(FaceTest, BricksSkipTheFaceTheyShare) {
  // Edge 2-3 of the shared face: its other faces are the coplanar bottoms.
  bricks(true);
  EXPECT_EQ(drawn(edge(2, 3, {1, 2})), 0);
  // An outer edge of the first brick alone: bottom and front fold.
  EXPECT_EQ(drawn(edge(1, 2, {1})), 1);
  // With only the first brick selected its neighbour does not count: the shared face
  // then folds against the bottom.
  gDspSta.elementFilter = 1;
  gDspSta.elementSelection = {1 << 0};
  EXPECT_EQ(drawn(edge(2, 3, {1, 2})), 1);
}

TEST_F(FaceTest, BricksWithoutNeighbourWordsShowTheSharedFace) {
  bricks(false);
  EXPECT_EQ(drawn(edge(2, 3, {1, 2})), 1);
}

TEST_F(FaceTest, DamagedEdgeRecordsDrawNothing) {
  build(hinge(90), shells());
  // Keys of no element, a key 0, a beam's negative key, a repeated key, and a sharing
  // count far past the record and its buffer.
  EXPECT_EQ(drawn(edge(1, 2, {0, 7, -1, 1, 1})), 0);
  std::vector<int32_t> record = edge(1, 2, {1, 9});
  record[2] = 1 << 30;
  EXPECT_EQ(drawn(record), 0);
}

// With the full model registry a displacement array exists: coordinates moved by their
// displacements would fold the flat pair of shells, but the test runs without them and
// gives the switch back.
TEST_F(FaceTest, DisplacementsLeftOutAndSwitchGivenBack) {
  const std::vector<Point> nodes = hinge(180);
  load(nodes, shells());
  link(shells());
  ARRNUM(1);
  int32_t stat = -1;
  ARRREG(2, 1, stat);
  ASSERT_EQ(stat, 0);
  TOPARR(kElementDataset, gLdPage, stat);
  ASSERT_EQ(stat, 0);
  coordinates(nodes);
  gDspSta.displacementFirst = 5;
  gDspSta.displacementLast = 6;
  gDspSta.displacementScale = 1.0f;
  for (int32_t r = 1; r <= 2; ++r) {
    std::array<float, 3> d{0, 1, 1};  // (y, z) from (-1, 0) to (0, 1): a right angle
    ARRIO(RecordIo::Write, ArrayNo{APPSTA.ARRHND(kDisplacementHandle)}, r, 1, 1, {}, d, stat);
  }
  for (int32_t on : {1, 7, 0}) {
    gDspSta.displacementSwitch = on;
    EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 0) << on;
    EXPECT_EQ(DSPSTA.displacementSwitch, on);
  }
  // Moved, the same shells fold.
  setNode(5, {1, 0, 1});
  setNode(6, {0, 0, 1});
  EXPECT_EQ(drawn(edge(1, 2, {1, 2})), 1);
}

}  // namespace
}  // namespace kvr
