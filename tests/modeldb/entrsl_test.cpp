// SPDX-License-Identifier: MIT
// Entity node selection over a small model in the full model registry, its points, lines
// and surfaces collected by the node lists, and the flag merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "modeldb/entrsl.h"
#include "modeldb/install.h"
#include "modeldb/own/modcnt.h"
#include "nodemodelfixture.h"
#include "platform/unitio.h"
#include "plot/own/pltpar.h"
#include "plot/pltpar.h"
#include "runtime/msgarg.h"
#include "runtime/own/console.h"
#include "runtime/own/msgarg.h"

namespace kvr {
namespace {

class NodeSelection : public NodeModel {
 protected:
  static constexpr int32_t kSentinel = -9;
  static constexpr int32_t kMessageUnit = 31;

  void SetUp() override {
    NodeModel::SetUp();
    gModCnt.word(kCntNodeOffset) = 1000;
    gModCnt.word(kCntPackedListEnd) = 40;
    for (int32_t p = 1; p <= 60; ++p) point(p, p <= 50 ? p : 0);
    // Lines 1 (nodes 1, 2, 3) and 2 (7, 8) and surface 1 (3, 4, 1, 5) of type 1, their
    // nodes in packed lists.
    packed(1, {1, 2, 3, 0, 7, 8, 0, 3, 4, 1, 5, 0});
    line(1, {{7, 100}, {13, 1}});
    line(2, {{7, 100}, {13, 5}});
    surface(1, {{6, 100}, {13, 8}});
  }
  void TearDown() override {
    io::closeAllUnits();
    gPltPar = {};
    gConsole = {};
    NodeModel::TearDown();
  }

  struct Result {
    int32_t count = -1;
    int32_t none = -1;
    Words list;  // LIST(1..COUNT)
    Words rest;  // LIST past CAPACITY
  };
  static Result select(int32_t kind, int32_t number, int32_t capacity = 100) {
    Words list(static_cast<size_t>(capacity) + 10, kSentinel);
    Result r;
    ENTRSL(kind, number, list, capacity, r.count, r.none);
    r.list.assign(list.begin(), list.begin() + std::clamp(r.count, 0, capacity));
    r.rest.assign(list.begin() + capacity, list.end());
    return r;
  }
  // Pairs (kind, number) of the given members.
  static Words pairs(int32_t kind, Words numbers) {
    Words p;
    for (int32_t n : numbers) p.insert(p.end(), {kind, n});
    return p;
  }

  test::TempDir dir;
};

TEST_F(NodeSelection, SingleNodesByExternalNumber) {
  struct Case {
    int32_t number;
    int32_t count, none, first;
  };
  const Case cases[] = {
      {1000, 0, 1, 0},   // the offset itself is no node
      {1001, 1, 0, 1},
      {1050, 1, 0, 50},  // offset + highest node
      {1051, 0, 1, 51},
      {-5, 0, 1, -1005},
  };
  for (const Case& c : cases) {
    Words list(2, kSentinel);
    int32_t count = -1, none = -1;
    ENTRSL(8, c.number, list, 2, count, none);
    EXPECT_EQ(count, c.count) << c.number;
    EXPECT_EQ(none, c.none) << c.number;
    EXPECT_EQ(list[0], c.first) << c.number;
  }
}

TEST_F(NodeSelection, KindsWithoutNodesAndModelsWithoutMesh) {
  for (int32_t kind : {0, 5, 6, 9, -1}) {
    const Result r = select(kind, 1);
    EXPECT_EQ(r.count, 0) << kind;
    EXPECT_EQ(r.none, 1) << kind;
  }
  EXPECT_EQ(select(1, 7).list, Words{7});
  EXPECT_EQ(select(1, 7).none, 0);
  EXPECT_EQ(select(1, 55).none, 1);  // a point without node
  EXPECT_EQ(select(2, 1).list, (Words{1, 2, 3}));

  gModCnt.word(kCntPackedListEnd) = 1;
  for (const auto& e : {std::pair{8, 1001}, {1, 7}, {2, 1}}) {
    const Result r = select(e.first, e.second);
    EXPECT_EQ(r.count, 0) << e.first;
    EXPECT_EQ(r.none, 1) << e.first;
  }

  // Entities without nodes find nothing: a line and a surface without list or mesh, a
  // body without elements.
  gModCnt.word(kCntPackedListEnd) = 40;
  for (const auto& e : {std::pair{2, 3}, {3, 2}, {4, 1}}) {
    EXPECT_EQ(select(e.first, e.second).none, 1) << e.first;
  }
  set(2, 1, 0, "S", pairs(1, {1, 2}), 1);
  EXPECT_EQ(select(7, 2).list, (Words{1, 2}));

  // A list without room calls no collector, which would write its first node past it.
  const Result r = select(1, 7, 0);
  EXPECT_EQ(r.none, 1);
  EXPECT_EQ(r.rest, Words(10, kSentinel));
}

TEST_F(NodeSelection, SetMembersGiveEachNodeOnce) {
  // A line and a surface sharing nodes 1 and 3; passed-over pairs around them.
  Words members = {2, 1, 3, -4, 3, 1, -2, 2, 6, 1, 1, 52};
  set(2, 1, 0, "MIXED", members, 1);
  Result r = select(7, 2);
  EXPECT_EQ(r.list, (Words{1, 2, 3, 4, 5}));
  EXPECT_EQ(r.none, 0);
  EXPECT_EQ(select(7, -2).list, (Words{1, 2, 3, 4, 5}));  // the sign is ignored

  // A type-3 set takes the kind from its record; a zero number ends a block, the chain
  // goes on to the next.
  Words many = pairs(0, {5, 6, 5});
  many.insert(many.end(), {0, 0});
  many.resize(62, 0);
  const Words more = pairs(0, {9, 6});
  many.insert(many.end(), more.begin(), more.end());
  set(3, 3, 1, "POINTS", many, 4);
  EXPECT_EQ(select(7, 3).list, (Words{5, 6, 9}));

  EXPECT_EQ(select(7, 9).none, 1);  // no such set
}

TEST_F(NodeSelection, DuplicatesGoOnceTheListPassesThreeBoundsAndFourEndIt) {
  gModCnt.word(kCntNodeListBound) = 2;
  // Ten points whose nodes repeat: never more than 3 distinct, whatever the list held.
  set(2, 3, 1, "REPEAT", pairs(0, {1, 2, 1, 2, 1, 2, 1, 2, 3, 1}), 1);
  Result r = select(7, 2);
  EXPECT_EQ(r.list, (Words{1, 2, 3}));

  // Nine distinct nodes pass the limit 4 x 2: the routine ends with the count reached.
  set(3, 3, 1, "DISTINCT", pairs(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 2);
  r = select(7, 3);
  EXPECT_EQ(r.count, 9);
  EXPECT_EQ(r.list, (Words{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(NodeSelection, FullListPostsTooManyNodesAndWritesNothingPastIt) {
  installModelDbHooks();
  gMsgArg.suppress() = 0;
  io::OpenSpec want;
  want.file = dir.file("messages.txt");
  want.status = io::Status::Unknown;
  ASSERT_EQ(io::unitOpen(kMessageUnit, want), io::kIosOk);
  gConsole.outputUnit = kMessageUnit;

  gModCnt.word(kCntNodeListBound) = 100;
  Words forty;
  for (int32_t p = 1; p <= 40; ++p) forty.push_back(p);
  set(2, 3, 1, "BIGSET", pairs(1, forty), 1);
  const Result r = select(7, 2, 10);
  EXPECT_EQ(r.count, 9);
  EXPECT_EQ(r.list, (Words{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(r.rest, Words(10, kSentinel));
  io::unitFlush(kMessageUnit);
  EXPECT_EQ(test::readLines(dir.file("messages.txt")),
            std::vector<std::string>{" E0025:Too many nodes on BIGSET   . Max is 400"});
  EXPECT_EQ(MSGARG.errorFlag(), 1);
}

TEST(FlagMerge, SetsOrClearsBitsZeroToThirty) {
  struct Case {
    int32_t word, mask, result;
  };
  const Case cases[] = {
      {10, 5, 15},
      {15, -5, 10},
      {5, -1, 4},
      {7, 0, 7},
      {2147483647, 1, 2147483647},
      {7, -2147483647 - 1, 7},
      {-1, 0, 2147483647},  // bit 31 never stays
      {0, -2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    int32_t word = c.word;
    FLGMRG(word, c.mask);
    EXPECT_EQ(word, c.result) << c.word << " " << c.mask;
  }
}

}  // namespace
}  // namespace kvr
