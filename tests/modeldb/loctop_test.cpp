// SPDX-License-Identifier: MIT
#include "modeldb/loctop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modeldb/elttab.h"
#include "modeldb/own/elttab.h"

namespace kvr {
namespace {

using Nodes = std::vector<int32_t>;
using Lists = std::map<int32_t, Nodes>;  // list index -> local nodes

// The lists of every shape as the system lists them: the whole element, the positive
// indexes and the negative indexes ("-" where there are none), "index: nodes; ...".
struct ListedShape {
  int32_t shape;
  // When true the row is asked in kEdgeWalkMode, otherwise in mode 0; only shapes 28, 29 and 30
  // have a row of each kind.
  bool edgeWalk;
  // "-" means LOCTOP gives no index-0 list for the shape, as for every solid and interface solid
  // here.
  const char* whole;
  const char* positive;
  const char* negative;
};

// Holds 39 rows but 36 distinct shape codes, because 28, 29 and 30 appear once per mode;
// ShapesWithoutLists relies on that count of 36.
constexpr ListedShape kListed[] = {
    {1, false, "1 2",  // BE2
     "1: 1; 2: 2",
     "-"},
    {2, false, "1 3 2",  // BE3
     "1: 1; 2: 3",
     "-"},
    {3, false, "1 2 3",  // TR3
     "1: 1 2; 2: 2 3; 3: 1 3",
     "-"},
    {5, false, "1 2 3 4",  // QU4
     "1: 1 2; 2: 2 3; 3: 3 4; 4: 1 4",
     "-"},
    {7, false, "1 2 3 4 5 6",  // TR6
     "1: 1 3 2; 2: 3 5 4; 3: 1 5 6",
     "-"},
    {9, false, "1 2 3 4 5 6 7 8",  // QU8
     "1: 1 3 2; 2: 3 5 4; 3: 5 7 6; 4: 1 7 8",
     "-"},
    {10, false, "1 2 3 4 5 6 7 8 9",  // QU9
     "1: 1 3 2; 2: 3 5 4; 3: 5 7 6; 4: 1 7 8",
     "-"},
    {11, false, "-",  // PE6
     "1: 1 3 2; 2: 4 5 6; 3: 1 2 5 4; 4: 2 3 6 5; 5: 1 4 6 3",
     "-1: 1 2; -2: 2 3; -3: 3 1; -4: 4 5; -5: 5 6; -6: 6 4; -7: 1 4; -8: 2 5; -9: 3 6"},
    {12, false, "-",  // TE4
     "1: 1 3 2; 2: 1 2 4; 3: 2 3 4; 4: 1 4 3",
     "-1: 1 2; -2: 2 3; -3: 3 1; -4: 1 4; -5: 2 4; -6: 3 4"},
    {13, false, "-",  // HE8
     "1: 1 4 3 2; 2: 5 6 7 8; 3: 1 2 6 5; 4: 2 3 7 6; 5: 3 4 8 7; 6: 1 5 8 4",
     "-1: 1 2; -2: 2 3; -3: 3 4; -4: 4 1; -5: 5 6; -6: 6 7; -7: 7 8; -8: 8 5; -9: 1 5; "
     "-10: 2 6; -11: 3 7; -12: 4 8"},
    {14, false, "-",  // PE15
     "1: 1 3 2 7 8 9; 2: 4 5 6 10 11 12; 3: 1 2 5 4 7 10 13 14; 4: 2 3 6 5 8 11 14 15; "
     "5: 1 4 6 3 9 12 13 15",
     "-1: 1 2 7; -2: 2 3 8; -3: 3 1 9; -4: 4 5 10; -5: 5 6 11; -6: 6 4 12; -7: 1 4 13; "
     "-8: 2 5 14; -9: 3 6 15"},
    {15, false, "-",  // HE16
     "1: 1 4 3 2 9 10 11 12; 2: 5 6 7 8 13 14 15 16; 3: 1 2 6 5 9 13; 4: 2 3 7 6 10 14; "
     "5: 3 4 8 7 11 15; 6: 1 5 8 4 12 16",
     "-1: 1 2 9; -2: 2 3 10; -3: 3 4 11; -4: 4 1 12; -5: 5 6 13; -6: 6 7 14; -7: 7 8 15; "
     "-8: 8 5 16; -9: 1 5; -10: 2 6; -11: 3 7; -12: 4 8"},
    {16, false, "-",  // TE10
     "1: 1 3 2 5 6 7; 2: 1 2 4 5 8 9; 3: 2 3 4 6 9 10; 4: 1 4 3 7 8 10",
     "-1: 1 2 5; -2: 2 3 6; -3: 3 1 7; -4: 1 4 8; -5: 2 4 9; -6: 3 4 10"},
    {17, false, "-",  // HE20
     "1: 1 4 3 2 9 10 11 12; 2: 5 6 7 8 13 14 15 16; 3: 1 2 6 5 9 13 17 18; "
     "4: 2 3 7 6 10 14 18 19; 5: 3 4 8 7 11 15 19 20; 6: 1 5 8 4 12 16 17 20",
     "-1: 1 2 9; -2: 2 3 10; -3: 3 4 11; -4: 4 1 12; -5: 5 6 13; -6: 6 7 14; -7: 7 8 15; "
     "-8: 8 5 16; -9: 1 5 17; -10: 2 6 18; -11: 3 7 19; -12: 4 8 20"},
    {18, false, "-",  // HE27
     "1: 1 4 3 2 9 10 11 12 21; 2: 5 6 7 8 13 14 15 16 22; 3: 1 2 6 5 9 13 17 18 23; "
     "4: 2 3 7 6 10 14 18 19 24; 5: 3 4 8 7 11 15 19 20 25; 6: 1 5 8 4 12 16 17 20 26",
     "-1: 1 2 9; -2: 2 3 10; -3: 3 4 11; -4: 4 1 12; -5: 5 6 13; -6: 6 7 14; -7: 7 8 15; "
     "-8: 8 5 16; -9: 1 5 17; -10: 2 6 18; -11: 3 7 19; -12: 4 8 20"},
    {21, false, "1 4 2 3",  // BE4
     "1: 1; 2: 4",
     "-"},
    {22, false, "1 5 2 3 4",  // BE5
     "1: 1; 2: 5",
     "-"},
    {23, false, "1 2 3 4 5 6 7 8 9",  // TR9
     "1: 1 4 2 3; 2: 4 7 5 6; 3: 1 7 8 9",
     "-"},
    {24, false, "1 2 3 4 5 6 7 8 9 10 11 12",  // QU12
     "1: 1 4 2 3; 2: 4 7 5 6; 3: 7 10 8 9; 4: 1 10 11 12",
     "-"},
    {27, false, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",  // TR15
     "1: 1 5 2 3 4; 2: 5 9 6 7 8; 3: 1 9 10 11 12",
     "-"},
    {28, false, "-",  // TE16
     "1: 1 3 2 5 6 7 8 9 10; 2: 1 2 4 5 6 11 12 13 14; 3: 2 3 4 7 8 13 14 15 16; "
     "4: 1 4 3 9 10 11 12 15 16",
     "-1: 1 2 5 6; -2: 2 3 7 8; -3: 3 1 9 10; -4: 1 4 11 12; -5: 2 4 13 14; -6: 3 4 15 16"},
    {28, true, "-",  // TE16
     "1: 4 7 16 5 6 11 12 14 15; 2: 1 16 7 8 9 10 12 13 15; 3: 1 4 16 2 3 10 11 13 14; "
     "4: 1 7 4 2 3 5 6 8 9",
     "-1: 1 4 2 3; -2: 4 7 5 6; -3: 7 1 8 9; -4: 1 16 10 13; -5: 4 16 11 14; -6: 7 16 12 15"},
    {29, false, "-",  // PE24
     "1: 1 3 2 7 8 9 10 11 12; 2: 4 5 6 13 14 15 16 17 18; 3: 1 2 5 4 7 8 13 14 19 20 21 22; "
     "4: 2 3 6 5 9 10 15 16 21 22 23 24; 5: 1 4 6 3 11 12 17 18 19 20 23 24",
     "-1: 1 2 7 8; -2: 2 3 9 10; -3: 3 1 11 12; -4: 4 5 13 14; -5: 5 6 15 16; -6: 6 4 17 18; "
     "-7: 1 4 19 20; -8: 2 5 21 22; -9: 3 6 23 24"},
    {29, true, "-",  // PE24
     "1: 1 7 4 2 3 5 6 8 9; 2: 16 19 22 17 18 20 21 23 24; 3: 4 7 22 19 5 6 11 12 14 15 20 21; "
     "4: 1 16 22 7 8 9 10 12 13 15 23 24; 5: 1 4 19 16 2 3 10 11 13 14 17 18",
     "-1: 1 4 2 3; -2: 4 7 5 6; -3: 7 1 8 9; -4: 16 19 17 18; -5: 19 22 20 21; "
     "-6: 22 16 23 24; -7: 1 16 10 13; -8: 4 19 11 14; -9: 7 22 12 15"},
    {30, false, "-",  // HE32
     "1: 1 4 3 2 9 10 11 12 13 14 15 16; 2: 5 6 7 8 17 18 19 20 21 22 23 24; "
     "3: 1 2 6 5 9 10 17 18 25 26 27 28; 4: 2 3 7 6 11 12 19 20 27 28 29 30; "
     "5: 3 4 8 7 13 14 21 22 29 30 31 32; 6: 1 5 8 4 15 16 23 24 25 26 31 32",
     "-1: 1 2 9 10; -2: 2 3 11 12; -3: 3 4 13 14; -4: 4 1 15 16; -5: 5 6 17 18; -6: 6 7 19 20; "
     "-7: 7 8 21 22; -8: 8 5 23 24; -9: 1 5 25 26; -10: 2 6 27 28; -11: 3 7 29 30; "
     "-12: 4 8 31 32"},
    {30, true, "-",  // HE32
     "1: 1 21 30 10 11 12 13 16 17 20 31 32; 2: 4 7 27 24 5 6 14 15 18 19 25 26; "
     "3: 1 4 24 21 2 3 13 14 17 18 22 23; 4: 7 10 30 27 8 9 15 16 19 20 28 29; "
     "5: 1 10 7 4 2 3 5 6 8 9 11 12; 6: 21 24 27 30 22 23 25 26 28 29 31 32",
     "-1: 1 4 2 3; -2: 4 7 5 6; -3: 7 10 8 9; -4: 10 1 11 12; -5: 21 24 22 23; "
     "-6: 24 27 25 26; -7: 27 30 28 29; -8: 30 21 31 32; -9: 1 21 13 17; -10: 4 24 14 18; "
     "-11: 7 27 15 19; -12: 10 30 16 20"},
    {41, false, "1 2",  // IP11
     "1: 1; 2: 2",
     "-"},
    {42, false, "-",  // IL22
     "1: 1 2; 2: 3 4",
     "-"},
    {43, false, "-",  // IL32
     "1: 1 3 2; 2: 4 5",
     "-"},
    {44, false, "-",  // IL33
     "1: 1 3 2; 2: 4 6 5",
     "-"},
    {45, false, "-",  // IL44
     "1: 1 4 2 3; 2: 5 8 6 7",
     "-"},
    {46, false, "-",  // IL55
     "1: 1 5 2 3 4; 2: 6 10 7 8 9",
     "-"},
    {47, false, "-",  // IS33
     "1: 1 3 2; 2: 4 5 6",
     "-1: 1 2; -2: 2 3; -3: 3 1; -4: 4 5; -5: 5 6; -6: 6 4"},
    {48, false, "-",  // IS44
     "1: 1 4 3 2; 2: 5 6 7 8",
     "-1: 1 2; -2: 2 3; -3: 3 4; -4: 4 1; -5: 5 6; -6: 6 7; -7: 7 8; -8: 8 5"},
    {49, false, "-",  // IS84
     "1: 1 3 5 7 2 4 6 8; 2: 9 10 11 12",
     "-1: 1 3 2; -2: 3 5 4; -3: 5 7 6; -4: 7 1 8; -5: 9 10; -6: 10 11; -7: 11 12; -8: 12 9"},
    {50, false, "-",  // IS66
     "1: 1 3 5 2 4 6; 2: 7 9 11 8 10 12",
     "-1: 1 3 2; -2: 3 5 4; -3: 5 1 6; -4: 7 9 8; -5: 9 11 10; -6: 11 7 12"},
    {51, false, "-",  // IS88
     "1: 1 3 5 7 2 4 6 8; 2: 9 11 13 15 10 12 14 16",
     "-1: 1 3 2; -2: 3 5 4; -3: 5 7 6; -4: 7 1 8; -5: 9 11 10; -6: 11 13 12; -7: 13 15 14; "
     "-8: 15 9 16"},
    {60, false, "1 4 8 5 2 3 6 7",  // SP8
     "1: 1 5; 2: 4 8",
     "-"},
    {61, false, "1 5 10 6 2 3 4 7 8 9",  // SP10
     "1: 1 6; 2: 5 10",
     "-"},
};

// Reads whitespace-separated integers until extraction fails, so "1 3 2" gives {1, 3, 2} and an
// empty text gives an empty list.
Nodes parseNodes(const std::string& text) {
  Nodes nodes;
  std::istringstream in(text);
  for (int32_t n; in >> n;) nodes.push_back(n);
  return nodes;
}

// Builds the index-to-nodes map for one row: the whole list goes under index 0, and each ';' item
// goes under the number before its colon, so " -2: 2 3" gives lists[-2] = {2, 3}, because stoi
// skips the leading blank and keeps the sign.
Lists parseListed(const ListedShape& row) {
  Lists lists;
  if (std::string(row.whole) != "-") lists[0] = parseNodes(row.whole);
  for (std::string part : {row.positive, row.negative}) {
    if (part == "-") continue;
    std::istringstream in(part);
    for (std::string item; std::getline(in, item, ';');) {
      const size_t colon = item.find(':');
      lists[std::stoi(item.substr(0, colon))] = parseNodes(item.substr(colon + 1));
    }
  }
  return lists;
}

// Count and status start at -99, so a call that never sets them cannot pass as a real answer.
struct Answer {
  Nodes list;
  int32_t count = -99;
  int32_t status = -99;
};

// LOCTOP into a list of CAPACITY words that holds 99s beforehand.
Answer ask(int32_t shape, int32_t index, int32_t mode = 0, int32_t capacity = 15) {
  Answer a;
  // The words are filled with 99 so that any word LOCTOP leaves untouched shows up; a negative
  // capacity is clamped to an empty list.
  a.list.assign(static_cast<size_t>(std::max(capacity, 0)), 99);
  LOCTOP(ShapeCode{shape}, index, mode, a.list, a.count, a.status);
  return a;
}

// Every list of SHAPE that LOCTOP gives in MODE, asked index by index from 0 outwards.
Lists listsOf(int32_t shape, int32_t mode) {
  // Walks 0, 1, 2, ... until the first refusal, then -1, -2, ... the same way, so only indexes
  // that run without gaps from 0 and from -1 are collected.
  Lists lists;
  for (int32_t step : {1, -1}) {
    for (int32_t index = step == 1 ? 0 : -1;; index += step) {
      const Answer a = ask(shape, index, mode);
      if (a.status != kLocalListGiven) {
        // A refusal at index 0 does not end the walk, since solids have no whole-element list but
        // still have faces from index 1; a refusal at any other index ends that direction.
        if (index != 0) break;
        continue;
      }
      // Keeps only the first count words, which drops the zero padding after the list.
      lists[index] = Nodes(a.list.begin(), a.list.begin() + a.count);
    }
  }
  return lists;
}

// Also true for an empty list, which is what a clamped zero or negative capacity gives.
bool allZero(const Nodes& list) {
  return std::all_of(list.begin(), list.end(), [](int32_t n) { return n == 0; });
}

TEST(Loctop, EveryListAsListed) {
  for (const ListedShape& row : kListed) {
    const int32_t mode = row.edgeWalk ? kEdgeWalkMode : 0;
    SCOPED_TRACE("shape " + std::to_string(row.shape) + " mode " + std::to_string(mode));
    const Lists listed = parseListed(row);
    // Each listed index is asked with the default capacity of 15.
    for (const auto& [index, nodes] : listed) {
      const Answer a = ask(row.shape, index, mode);
      ASSERT_EQ(a.status, kLocalListGiven) << "index " << index;
      EXPECT_EQ(a.count, static_cast<int32_t>(nodes.size())) << "index " << index;
      Nodes expected = nodes;
      // The words after the list must be zero rather than the 99s that ask puts in, so LOCTOP
      // clears the unused part of the list.
      expected.resize(15, 0);
      EXPECT_EQ(a.list, expected) << "index " << index;
    }
    // Nothing beyond the listed indexes, on either side.
    EXPECT_EQ(listsOf(row.shape, mode), listed);
  }
}

TEST(Loctop, ShapesWithoutLists) {
  std::set<int32_t> withLists;
  for (const ListedShape& row : kListed) withLists.insert(row.shape);
  // 36 distinct codes are expected; a row added with a new code must change this count.
  EXPECT_EQ(withLists.size(), 36u);
  for (int32_t s : {INT_MIN, -1, 0, 62, 63, INT_MAX}) withLists.erase(s);
  // Every code from -1 to 63 that has no row, including 0, 20, 62 and 63, must be refused for each
  // index and in both modes, with count 0 and all 15 words cleared.
  for (int32_t s = -1; s <= 63; ++s) {
    if (withLists.count(s)) continue;
    for (int32_t index : {-1, 0, 1, 2}) {
      for (int32_t mode : {0, 1}) {
        const Answer a = ask(s, index, mode);
        EXPECT_EQ(a.status, kShapeWithoutLists) << s;
        EXPECT_EQ(a.count, 0) << s;
        EXPECT_TRUE(allZero(a.list)) << s;
      }
    }
  }
  EXPECT_EQ(ask(20, 1).status, kShapeWithoutLists);  // the point element
}

TEST(Loctop, RefusalsClearTheListAndCountTheRoomNeeded) {
  struct Case {
    int32_t shape, index, mode, capacity, status, count;
    Nodes list;
  };
  // Each case gives the expected status, the expected count and the words before the zero padding.
  // Even when LOCTOP refuses, count gives the room a list of that kind needs: 8 for HE8 at index
  // 0, which is its node count, 4 for its faces, 2 for its edges.
  const Case cases[] = {
      {13, 1, 0, 15, kLocalListGiven, 4, {1, 4, 3, 2}},
      {13, -9, 0, 15, kLocalListGiven, 2, {1, 5}},
      {13, 1, 0, 4, kLocalListGiven, 4, {1, 4, 3, 2}},
      {13, 1, 0, 3, kListTooLong, 4, {}},
      {13, 0, 0, 15, kIndexWithoutList, 8, {}},   // a solid has no whole-element list
      {13, 7, 0, 15, kIndexWithoutList, 4, {}},   // a face of HE8 has 4 nodes
      {13, -13, 0, 15, kIndexWithoutList, 2, {}},
      // The room is tested before the index.
      {13, 7, 0, 2, kListTooLong, 4, {}},
      {13, 7, 0, 3, kListTooLong, 4, {}},
      {13, 0, 0, 3, kListTooLong, 8, {}},
      {13, 0, 0, 7, kListTooLong, 8, {}},
      {13, 0, 0, 8, kIndexWithoutList, 8, {}},
      {13, -13, 0, 1, kListTooLong, 2, {}},
      {3, -1, 0, 15, kIndexWithoutList, 2, {}},   // TR3 keeps its edges as positive lists
      {14, 6, 0, 15, kIndexWithoutList, 8, {}},   // the longest face of PE15
      {15, -13, 0, 15, kIndexWithoutList, 3, {}},
      {2, 0, 0, 15, kLocalListGiven, 3, {1, 3, 2}},
      {2, 2, 0, 15, kLocalListGiven, 1, {3}},
      {30, 5, 0, 15, kLocalListGiven, 12, {3, 4, 8, 7, 13, 14, 21, 22, 29, 30, 31, 32}},
      {30, 5, 1, 15, kLocalListGiven, 12, {1, 10, 7, 4, 2, 3, 5, 6, 8, 9, 11, 12}},
      {30, 5, 1, 11, kListTooLong, 12, {}},
      {61, 0, 0, 10, kLocalListGiven, 10, {1, 5, 10, 6, 2, 3, 4, 7, 8, 9}},
      {61, 0, 0, 9, kListTooLong, 10, {}},
      {27, 0, 0, 15, kLocalListGiven, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {1, 1, 0, 0, kListTooLong, 1, {}},
      {1, 1, 0, -5, kListTooLong, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("shape " + std::to_string(c.shape) + " index " + std::to_string(c.index) +
                 " mode " + std::to_string(c.mode) + " capacity " + std::to_string(c.capacity));
    const Answer a = ask(c.shape, c.index, c.mode, c.capacity);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.count, c.count);
    Nodes expected = c.list;
    // The padding is as long as the clamped capacity, so a refusal must clear every word.
    expected.resize(static_cast<size_t>(std::max(c.capacity, 0)), 0);
    EXPECT_EQ(a.list, expected);
  }
}

TEST(Loctop, OnlyModeOneRenumbersAndOnlyTheCubicSolids) {
  for (int32_t s = 1; s <= 61; ++s) {
    const Lists plain = listsOf(s, 0);
    // Modes 2, -1, INT_MIN and INT_MAX must all answer exactly as mode 0.
    for (int32_t mode : {2, -1, INT_MIN, INT_MAX}) EXPECT_EQ(listsOf(s, mode), plain) << s;
    // Only the three cubic solids, TE16, PE24 and HE32, give different lists in the edge-walk
    // mode.
    const bool renumbered = s >= 28 && s <= 30;
    EXPECT_EQ(listsOf(s, kEdgeWalkMode) != plain, renumbered) << s;
  }
}

// --- Consistency of the table: these catch a mistyped node in any list. ---

std::set<int32_t> asSet(const Nodes& nodes) { return {nodes.begin(), nodes.end()}; }

// Shapes whose lists are one whole list and two one-node end lists.
const int32_t kLines[] = {1, 2, 21, 22, 41};
// Surface shapes: a whole list in node order and one positive list for each edge.
const int32_t kSurfaces[] = {3, 5, 7, 9, 10, 23, 24, 27};
// Closed solids, with faces at positive indexes and edges at negative ones; the interface solids
// 47 to 51 are checked apart from these.
const int32_t kSolids[] = {11, 12, 13, 14, 15, 16, 17, 18, 28, 29, 30};

class LocalTopology : public ::testing::Test {
 protected:
  // ELTBLD fills the element table that SHPNOD, SHPMAP, ELTEDG and the other queries below read;
  // TearDown empties gEltTab so that no test sees a table left by another.
  void SetUp() override { ELTBLD(5006); }
  void TearDown() override { gEltTab.clear(); }
};

TEST_F(LocalTopology, ListsHoldDistinctNodesOfTheShape) {
  for (const ListedShape& row : kListed) {
    const int32_t n = SHPNOD(ShapeCode{row.shape});
    for (const auto& [index, nodes] : listsOf(row.shape, row.edgeWalk ? kEdgeWalkMode : 0)) {
      SCOPED_TRACE("shape " + std::to_string(row.shape) + " index " + std::to_string(index));
      // Comparing the set size with the list size shows that no node repeats within a list.
      EXPECT_EQ(asSet(nodes).size(), nodes.size()) << "a node twice";
      for (int32_t node : nodes) EXPECT_TRUE(node >= 1 && node <= n) << node;
      if (index == 0) {
        // With no repeats and every node in 1..n, a whole list of length n is a permutation of all
        // the nodes.
        EXPECT_EQ(static_cast<int32_t>(nodes.size()), n) << "whole element";
      }
    }
  }
}

TEST_F(LocalTopology, LineShapesEndAtTheirWholeListsEnds) {
  for (int32_t s : kLines) {
    const Lists l = listsOf(s, 0);
    // Exactly three lists: the whole one and two ends, e.g. for BE3 the whole list "1 3 2" has
    // ends {1} and {3}.
    ASSERT_EQ(l.size(), 3u) << s;
    EXPECT_EQ(l.at(1), Nodes{l.at(0)[0]}) << s;
    EXPECT_EQ(l.at(2), Nodes{l.at(0)[1]}) << s;
  }
}

TEST_F(LocalTopology, SurfaceEdgesRunRoundTheCorners) {
  for (int32_t s : kSurfaces) {
    SCOPED_TRACE("shape " + std::to_string(s));
    // t is the element type the shape maps to; its edge and corner counts must both equal the
    // number of edge lists.
    const int32_t t = number(SHPMAP(ShapeCode{s}));
    const Lists l = listsOf(s, 0);
    // Every list except index 0 is an edge.
    const int32_t edges = static_cast<int32_t>(l.size()) - 1;
    ASSERT_EQ(edges, ELTEDG(ElementType{t}));
    ASSERT_EQ(ELTCOR(ElementType{t}), edges);
    // The whole list must be 1..n in order.
    Nodes whole(static_cast<size_t>(SHPNOD(ShapeCode{s})));
    for (size_t k = 0; k < whole.size(); ++k) whole[k] = static_cast<int32_t>(k + 1);
    EXPECT_EQ(l.at(0), whole);
    // Edge i runs from corner i to corner i+1; the last one is given from corner 1.
    Nodes corners;
    // The first node of each edge but the last is a corner, and the second node of the
    // last-but-one edge closes the set. For QU8 this gives edges 1, 2, 3 starting at 1, 3, 5, then
    // 7 from edge 3, so the corners are {1, 3, 5, 7}.
    for (int32_t e = 1; e < edges; ++e) corners.push_back(l.at(e)[0]);
    corners.push_back(l.at(edges - 1)[1]);
    // Each edge e must end at the corner that starts edge e+1; for QU8, edge 1 "1 3 2" ends at 3.
    for (int32_t e = 1; e < edges; ++e) EXPECT_EQ(l.at(e)[1], corners[static_cast<size_t>(e)]);
    EXPECT_EQ(l.at(edges)[0], corners.front());
    EXPECT_EQ(l.at(edges)[1], corners.back());
    // Edge nodes are shared only at corners; the nodes on no edge are the interior ones.
    std::set<int32_t> onEdges;
    // Counts the nodes of each edge beyond its two corners.
    size_t edgeNodes = 0;
    for (int32_t e = 1; e <= edges; ++e) {
      edgeNodes += l.at(e).size() - 2;
      for (int32_t node : l.at(e)) onEdges.insert(node);
    }
    // If two edges shared a node that is not a corner, the set would be smaller than corners plus
    // edge nodes; for QU8 this is 4 + 4 = 8.
    EXPECT_EQ(onEdges.size(), corners.size() + edgeNodes);
    // The nodes left off every edge must match the interior count of the element type, e.g. 9 - 8
    // = 1 for QU9.
    EXPECT_EQ(static_cast<int32_t>(whole.size() - onEdges.size()), ELTPRP(ElementType{t}).interior);
  }
}

// Checks the faces and edges of a solid (or the sides and edges of an interface solid):
// each edge's interior nodes ascend; each face starts with the corners of a cycle whose
// sides are edges of the element, and holds beside them exactly the interior nodes of
// those edges and, at most, nodes that lie on no edge. Each edge is used by FACESPEREDGE
// faces; when by two, in opposite directions, so that all faces turn the same way.
// Answers the nodes of 1..NODECOUNT on no face and no edge.
std::set<int32_t> checkSolid(const Lists& lists, int32_t nodeCount, int32_t facesPerEdge) {
  // Keyed by the ordered pair of an edge's first two nodes, its corners, so a face side can be
  // looked up in either direction.
  std::map<std::pair<int32_t, int32_t>, int32_t> edgeOf;  // corner pair -> edge index
  std::set<int32_t> corners, onEdges;
  for (const auto& [index, nodes] : lists) {
    // Negative indexes are edges; the first pass only gathers them.
    if (index >= 0) continue;
    EXPECT_GE(nodes.size(), 2u);
    // An edge's interior nodes are numbered in order from its first corner.
    EXPECT_TRUE(std::is_sorted(nodes.begin() + 2, nodes.end())) << "edge " << index;
    edgeOf[{nodes[0], nodes[1]}] = index;
    corners.insert(nodes[0]);
    corners.insert(nodes[1]);
    // onEdges holds the corners and the interior nodes of every edge.
    onEdges.insert(nodes.begin(), nodes.end());
  }
  std::map<int32_t, std::vector<int32_t>> uses;  // edge index -> +1/-1 per face
  std::set<int32_t> inFaces;
  // SIZE_MAX marks that no face has been seen yet; the first face sets the count of extra nodes
  // that every later face must match.
  size_t extrasPerFace = SIZE_MAX;
  for (const auto& [index, nodes] : lists) {
    // Positive indexes are faces; index 0 is skipped.
    if (index <= 0) continue;
    SCOPED_TRACE("face " + std::to_string(index));
    inFaces.insert(nodes.begin(), nodes.end());
    size_t k = 0;
    while (k < nodes.size() && corners.count(nodes[k])) ++k;
    EXPECT_TRUE(k == 3 || k == 4) << k << " corners";
    // The nodes after the corners, to be accounted for by the face's edges.
    std::set<int32_t> others(nodes.begin() + static_cast<long>(k), nodes.end());
    for (size_t i = 0; i < k; ++i) {
      // The modulo closes the cycle, pairing the last corner with the first.
      const int32_t a = nodes[i], b = nodes[(i + 1) % k];
      int32_t edge = 0;
      int32_t sense = 0;
      // Sense is +1 when the face runs along the edge as stored, and -1 when it runs against it.
      if (edgeOf.count({a, b})) {
        edge = edgeOf[{a, b}];
        sense = 1;
      } else if (edgeOf.count({b, a})) {
        edge = edgeOf[{b, a}];
        sense = -1;
      }
      if (edge == 0) {
        ADD_FAILURE() << a << "-" << b << " is no edge";
        continue;
      }
      uses[edge].push_back(sense);
      const Nodes& e = lists.at(edge);
      // Each interior node of the side's edge must be among the face's other nodes exactly once;
      // erasing it leaves only the nodes that lie on none of the face's edges.
      for (size_t j = 2; j < e.size(); ++j) EXPECT_EQ(others.erase(e[j]), 1u) << e[j];
    }
    // What is left must lie on no edge at all, as the face-centre nodes 21 to 26 of HE27 do.
    for (int32_t node : others) EXPECT_EQ(onEdges.count(node), 0u) << node << " off its edges";
    if (extrasPerFace == SIZE_MAX) extrasPerFace = others.size();
    EXPECT_EQ(others.size(), extrasPerFace);
  }
  // Each edge must be used by the expected number of faces, and two uses must have opposite
  // senses, which is what makes all faces turn the same way.
  for (const auto& [index, nodes] : lists) {
    if (index >= 0) continue;
    const std::vector<int32_t>& u = uses[index];
    EXPECT_EQ(static_cast<int32_t>(u.size()), facesPerEdge) << "edge " << index;
    if (u.size() == 2) {
      EXPECT_EQ(u[0] + u[1], 0) << "edge " << index << " turns one way twice";
    }
  }
  std::set<int32_t> missing;
  // Edge nodes count as placed even if no face holds them, so only nodes on no edge and no face
  // are returned.
  for (int32_t node : onEdges) inFaces.insert(node);
  for (int32_t node = 1; node <= nodeCount; ++node) {
    if (!inFaces.count(node)) missing.insert(node);
  }
  return missing;
}

TEST_F(LocalTopology, SolidFacesCloseRoundTheElement) {
  for (int32_t s : kSolids) {
    for (int32_t mode : {0, kEdgeWalkMode}) {
      SCOPED_TRACE("shape " + std::to_string(s) + " mode " + std::to_string(mode));
      const Lists l = listsOf(s, mode);
      // Every edge of a closed solid borders exactly two faces.
      const std::set<int32_t> notOnFaces = checkSolid(l, SHPNOD(ShapeCode{s}), 2);
      // Only the centre node of HE27 lies on no face.
      EXPECT_EQ(notOnFaces, s == 18 ? std::set<int32_t>{27} : std::set<int32_t>{});
      const int32_t t = number(SHPMAP(ShapeCode{s}));
      // When ELNCNT gives zero for the type, the face and edge counts are not compared.
      if (ELNCNT(ElementType{t}) == 0) continue;
      EXPECT_EQ(std::count_if(l.begin(), l.end(), [](auto& e) { return e.first > 0; }), ELTFAC(ElementType{t}));
      EXPECT_EQ(std::count_if(l.begin(), l.end(), [](auto& e) { return e.first < 0; }), ELTEDG(ElementType{t}));
    }
  }
}

TEST_F(LocalTopology, InterfaceSidesSplitTheNodes) {
  for (int32_t s = 42; s <= 51; ++s) {
    SCOPED_TRACE("shape " + std::to_string(s));
    const Lists l = listsOf(s, 0);
    // The two sides must not share a node and must hold all of the nodes between them.
    std::set<int32_t> all = asSet(l.at(1));
    for (int32_t node : l.at(2)) EXPECT_TRUE(all.insert(node).second) << node << " on both sides";
    EXPECT_EQ(static_cast<int32_t>(all.size()), SHPNOD(ShapeCode{s}));
    // Interface solids: every edge lies on one side only.
    if (s >= 47) {
      // An interface solid has only two faces, one for each side, so each edge borders one face,
      // and every node must lie on a face or an edge.
      EXPECT_EQ(checkSolid(l, SHPNOD(ShapeCode{s}), 1), std::set<int32_t>{});
    }
  }
}

TEST_F(LocalTopology, EdgeWalkListsRenumberTheSameElement) {
  // The edges of both numberings are the same edges in the same order, so they give the
  // renumbering; every face must then come out as a face of the other numbering, its
  // corners turning the same way.
  for (int32_t s = 28; s <= 30; ++s) {
    SCOPED_TRACE("shape " + std::to_string(s));
    const Lists plain = listsOf(s, 0);
    const Lists walked = listsOf(s, kEdgeWalkMode);
    // Maps each plain node to the walked node at the same position in the same edge. For TE16,
    // edge -1 "1 2 5 6" against "1 4 2 3" gives 1→1, 2→4, 5→2 and 6→3.
    std::map<int32_t, int32_t> to;
    for (const auto& [index, nodes] : plain) {
      if (index >= 0) continue;
      const Nodes& other = walked.at(index);
      ASSERT_EQ(other.size(), nodes.size());
      for (size_t k = 0; k < nodes.size(); ++k) {
        // emplace keeps the first image, so a node met again on another edge must get the same
        // image.
        auto [it, fresh] = to.emplace(nodes[k], other[k]);
        EXPECT_EQ(it->second, other[k]) << "node " << nodes[k] << " renumbered two ways";
      }
    }
    std::set<int32_t> images;
    for (auto [from, image] : to) images.insert(image);
    // The map must cover every node and be one-to-one.
    EXPECT_EQ(static_cast<int32_t>(to.size()), SHPNOD(ShapeCode{s}));
    EXPECT_EQ(images.size(), to.size());
    std::set<int32_t> matched;
    for (const auto& [index, nodes] : plain) {
      if (index <= 0) continue;
      Nodes image;
      for (int32_t node : nodes) image.push_back(to[node]);
      // In these three shapes, a triangle face has 9 nodes and a quadrilateral face has 12 or 9
      // plus ... only 9 means a triangle here, as the faces of TE16 and the triangle faces of PE24
      // show.
      const int32_t corners = nodes.size() == 9 ? 3 : 4;  // a triangle face has 9 nodes
      bool found = false;
      for (const auto& [windex, wnodes] : walked) {
        // Faces are matched by their node sets, whatever their order.
        if (windex <= 0 || asSet(wnodes) != asSet(image)) continue;
        found = true;
        matched.insert(windex);
        // Same corner cycle up to where it starts.
        Nodes a(image.begin(), image.begin() + corners);
        Nodes b(wnodes.begin(), wnodes.begin() + corners);
        // Rotates b to start at a[0], so that two cycles that start at different corners compare
        // equal.
        std::rotate(b.begin(), std::find(b.begin(), b.end(), a[0]), b.end());
        EXPECT_EQ(a, b) << "face " << index << " turns the other way as face " << windex;
        // The edge-walk faces give their other nodes in ascending order.
        EXPECT_TRUE(std::is_sorted(wnodes.begin() + corners, wnodes.end())) << windex;
      }
      EXPECT_TRUE(found) << "face " << index;
    }
    const auto faces =
        std::count_if(walked.begin(), walked.end(), [](auto& e) { return e.first > 0; });
    // Each walked face must be the image of some plain face.
    EXPECT_EQ(matched.size(), static_cast<size_t>(faces));
  }
}

}  // namespace
}  // namespace kvr
