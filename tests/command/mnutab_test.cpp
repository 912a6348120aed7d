// SPDX-License-Identifier: MIT
#include "command/mnutab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command/mnuctl.h"
#include "command/own/mnuctl.h"
#include "command/own/mnutab.h"
#include "runtime/chrset.h"
#include "runtime/codtxt.h"

namespace {

using kvr::gMnuCtl;
using kvr::gMnuTab;

// The record indices of the ordinary vocabulary, in table order: menu id, word index.
struct Record {
  int32_t id;
  int32_t index;
};
// Listed in table order, so the ids are not sorted (1401 lies between 140 and 100); each index is
// where MNUTBA puts the record, and MNUTBB is expected to put it three words lower.
const Record kRecords[] = {
    {48, 1263},   {49, 1267},    {50, 1273},    {51, 1277},    {52, 1281},    {53, 1285},
    {54, 1289},   {55, 1293},    {57, 1297},    {58, 1303},    {61, 1309},    {62, 1313},
    {64, 1317},   {65, 1323},    {66, 1327},    {72, 1331},    {74, 1337},    {77, 1341},
    {85, 1347},   {86, 1351},    {87, 1355},    {88, 1359},    {89, 1363},    {96, 1367},
    {140, 1371},  {1401, 1375},  {100, 1381},   {210, 1399},   {215, 1403},   {220, 1407},
    {222, 1411},  {223, 1415},   {225, 1419},   {197, 1423},   {235, 1427},   {238, 1431},
    {260, 1435},  {261, 1457},   {262, 1463},   {3010, 1467},  {4010, 1491},  {4020, 1501},
    {4050, 1525}, {4051, 1535},  {4052, 1539},  {4053, 1543},  {4054, 1549},  {4055, 1553},
    {4056, 1557}, {4059, 1561},  {5010, 1585},  {5011, 1591},  {4070, 1597},  {4080, 1603},
    {4090, 1617}, {4091, 1627},  {4092, 1639},  {4093, 1647},  {4094, 1657},  {4096, 1673},
    {4097, 1679}, {4098, 1683},  {4095, 1689},  {4099, 1693},  {4120, 1697},  {3020, 1701},
    {3030, 1719}, {3031, 1725},  {3032, 1729},  {3040, 1733},  {3060, 1737},  {3071, 1745},
    {3080, 1749}, {3081, 1753},  {3082, 1757},  {263, 1761},   {2631, 1765},  {6001, 1769},
    {6002, 1777}, {10000, 1783}, {10001, 1797}, {10002, 1817}, {10003, 1833}, {10004, 1837},
    {10005, 1849}, {10007, 1855}, {10009, 1861}, {10010, 1867}, {10011, 1879},
};

class MenuTable : public ::testing::Test {
 protected:
  // The character tables are set before anything is built or converted, and the table and its
  // control words start cleared so no test sees words another test left.
  void SetUp() override {
    kvr::CHRSET();
    gMnuTab = {};
    gMnuCtl = {};
  }
  void TearDown() override {
    gMnuTab = {};
    gMnuCtl = {};
  }

  // The word indices of the keyword headers, walked from word 1; by keyword number.
  static std::map<int32_t, int32_t> keywordHeaders() {
    std::map<int32_t, int32_t> headers;
    // A header word holds keyword number times 64 plus the length of its spelling, so the next
    // header lies 1 + length further on: word 19 holds 647, which is keyword 10 with 7 characters,
    // and the next header is at 27.
    for (int32_t i = 1; i < gMnuCtl.menuStart; i += 1 + gMnuTab.word(i) % 64) {
      headers[gMnuTab.word(i) / 64] = i;
    }
    return headers;
  }

  // The menu records walked from the menu-area start: word index by menu id.
  static std::map<int32_t, int32_t> records() {
    std::map<int32_t, int32_t> found;
    // A record is its menu id, its entry count n and n item/link pairs, 2 + 2n words in all: the
    // root at 1381 has 8 entries, so the next record starts at 1399.
    for (int32_t r = gMnuCtl.menuStart; r < gMnuCtl.menuEnd; r += 2 + 2 * gMnuTab.word(r + 1)) {
      found[gMnuTab.word(r)] = r;
    }
    return found;
  }

  // The characters of the keyword entry at word I, as built (character values).
  static std::string spelling(int32_t i) {
    std::string s;
    // The characters follow the header one per word, as many as the low six bits of the header
    // give.
    for (int32_t k = 1; k <= gMnuTab.word(i) % 64; ++k) s.push_back(static_cast<char>(gMnuTab.word(i + k)));
    return s;
  }

  // Follows WORDS from the menu with id 100, matching each word in full against the
  // keyword items of the current record (as built, before MNUCNV); "{c}" stands for token
  // class c, "{0}" for any text, "{-k}" for a typed argument of kind k. Answers the menu
  // ids passed through (0 for a complete command) and the keyword numbers matched.
  struct Walk {
    std::vector<int32_t> menus;
    std::vector<int32_t> keywords;
  };
  static Walk walk(const std::vector<std::string>& words) {
    std::map<int32_t, int32_t> ids;
    for (const auto& [id, index] : records()) ids[index] = id;
    Walk w;
    int32_t r = records().at(100);
    for (const std::string& word : words) {
      w.menus.push_back(gMnuTab.word(r));
      int32_t link = -1;
      for (int32_t e = 1; e <= gMnuTab.word(r + 1) % 64; ++e) {
        const int32_t item = gMnuTab.word(r + 2 * e);
        // A positive item whose first character word exceeds 10 is a keyword header; otherwise the
        // label is that word, or the item itself when it is zero or negative, and the word must
        // read "{label}", so item -201 is matched by "{-201}".
        const bool keyword = item > 0 && gMnuTab.word(item + 1) > 10;
        const int32_t label = item > 0 ? gMnuTab.word(item + 1) : item;
        if (keyword ? spelling(item) == word : word == "{" + std::to_string(label) + "}") {
          if (keyword) w.keywords.push_back(gMnuTab.word(item) / 64);
          link = gMnuTab.word(r + 2 * e + 1);
          break;
        }
      }
      // When no item matched, the walk stops with the menus seen so far and no closing id.
      if (link == -1) return w;  // no match
      // A zero link completes the command, which the answer marks with a trailing 0.
      if (link == 0) {
        w.menus.push_back(0);
        return w;
      }
      // A negative link names the same record as its absolute value, as the HARDCOPY entry of menu
      // 4059 shows.
      r = link < 0 ? -link : link;
    }
    // When the words run out inside the grammar, the menu reached last closes the list.
    w.menus.push_back(gMnuTab.word(r));
    return w;
  }
};

TEST_F(MenuTable, OrdinaryVocabularyControlWordsAndFirstEntries) {
  kvr::MNUTBA();
  EXPECT_EQ(gMnuCtl.capacity, 15000);
  EXPECT_EQ(gMnuCtl.charsPerWord, 1);
  EXPECT_EQ(gMnuCtl.menuStart, 1263);
  EXPECT_EQ(gMnuCtl.menuCount, 89);
  // The last record, menu 10011 at 1879, has one entry, so the area ends at 1879 + 2 + 2 = 1883,
  // one past its last word.
  EXPECT_EQ(gMnuCtl.menuEnd, 1883);
  EXPECT_EQ(gMnuCtl.trailingCount, 0);
  // Word 1 is the header of keyword 1 with a one-character spelling: 1 * 64 + 1 = 65.
  EXPECT_EQ(gMnuTab.word(1), 65);
  EXPECT_EQ(gMnuTab.word(2), 1);
  EXPECT_EQ(gMnuTab.word(19), 647);
  EXPECT_EQ(spelling(19), "/CURSOR");
  EXPECT_EQ(gMnuTab.word(20), 47);
  EXPECT_EQ(keywordHeaders().at(1066), 1247);
  EXPECT_EQ(keywordHeaders().size(), 159u);

  int32_t status = -1;
  // MNUCNV rewrites the spelling characters as character codes; the header at word 1 keeps its
  // value.
  kvr::MNUCNV(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gMnuTab.word(1), 65);
  EXPECT_EQ(gMnuTab.word(2), 1);
  const std::string cursor = "/CURSOR";
  for (int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(gMnuTab.word(20 + k), kvr::codeOf(cursor[static_cast<size_t>(k)])) << k;
  }
  EXPECT_EQ(static_cast<uint32_t>(gMnuTab.word(20)), 0x2020202Fu);
}

TEST_F(MenuTable, RootAndLastRecordWordForWord) {
  kvr::MNUTBA();
  // Menu 100 has 8 pairs of items, such as -201 and 589, each followed by the record it leads to;
  // the last link, 0, completes the command.
  const int32_t root[] = {100,  8,   -201, 1399, -202, 1407, 589, 1423, 149,
                          1411, 690, 1431, 712,  1403, 699,  1435, 707, 0};
  for (int32_t k = 0; k < 18; ++k) EXPECT_EQ(gMnuTab.word(1381 + k), root[k]) << 1381 + k;
  const int32_t last[] = {10011, 1, -405, 1293};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(gMnuTab.word(1879 + k), last[k]) << 1879 + k;
}

TEST_F(MenuTable, EveryRecordAtItsIndexAndEveryLinkOnARecord) {
  // Shift 0 builds with MNUTBA and shift 3 with MNUTBB, whose records lie three words lower.
  for (int32_t shift : {0, 3}) {
    gMnuTab = {};
    if (shift == 0) kvr::MNUTBA();
    if (shift == 3) kvr::MNUTBB();
    const std::map<int32_t, int32_t> found = records();
    ASSERT_EQ(found.size(), 89u) << shift;
    for (const Record& r : kRecords) {
      EXPECT_EQ(found.at(r.id), r.index - shift) << "menu " << r.id << " shift " << shift;
    }
    std::set<int32_t> indices;
    for (const auto& [id, index] : found) indices.insert(index);
    std::set<int32_t> headers;
    for (const auto& [number, index] : keywordHeaders()) headers.insert(index);
    for (const auto& [id, r] : found) {
      const int32_t n = gMnuTab.word(r + 1);
      ASSERT_GE(n, 1) << id;
      for (int32_t e = 1; e <= n; ++e) {
        const int32_t item = gMnuTab.word(r + 2 * e);
        const int32_t link = gMnuTab.word(r + 2 * e + 1);
        // Every positive item must be the index of a keyword header, and every nonzero link, taken
        // without its sign, must be the index of a record.
        EXPECT_TRUE(item <= 0 || headers.count(item)) << "menu " << id << " item " << e;
        EXPECT_TRUE(link == 0 || indices.count(link < 0 ? -link : link)) << "menu " << id;
      }
    }
  }
}

TEST_F(MenuTable, WalksThroughTheGrammar) {
  kvr::MNUTBA();
  // "{0}", "{1}" and "{5}" match token items rather than keywords, so only the first four words
  // add keyword numbers; the last link is 0, so the menus end with 0.
  Walk w = walk({"UTILITY", "SETUP", "SYNONYMS", "ADD", "{0}", "{1}", "{5}"});
  EXPECT_EQ(w.menus, (std::vector<int32_t>{100, 260, 3010, 4080, 88, 89, 55, 0}));
  EXPECT_EQ(w.keywords, (std::vector<int32_t>{225, 61, 78, 121}));

  w = walk({"UTILITY", "SETUP", "PLOTTER", "FORMAT", "HARDCOPY"});
  EXPECT_EQ(w.menus, (std::vector<int32_t>{100, 260, 3010, 4050, 4059, 5011}));
  // HARDCOPY is entry 10 of menu 4059, with its item at r + 20 and its link at r + 21.
  const int32_t hardcopy = records().at(4059) + 2 * 10;
  EXPECT_EQ(gMnuTab.word(hardcopy + 1), -records().at(5011));

  w = walk({"UTILITY", "SETUP", "FEEDBACK", "MESHING", "MERGE", "DIALOGUE", "ON"});
  EXPECT_EQ(w.menus, (std::vector<int32_t>{100, 260, 3010, 4090, 4097, 4098, 72, 0}));
  EXPECT_EQ(w.keywords.back(), 93);

  gMnuTab = {};
  kvr::MNUTBB();
  // The grid vocabulary spells keyword 220 as GRID where the ordinary one spells it MESHING; both
  // walks pass through the same menus.
  w = walk({"UTILITY", "SETUP", "FEEDBACK", "GRID", "MERGE", "DIALOGUE", "ON"});
  EXPECT_EQ(w.menus, (std::vector<int32_t>{100, 260, 3010, 4090, 4097, 4098, 72, 0}));
  EXPECT_EQ(w.keywords, (std::vector<int32_t>{225, 61, 79, 220, 221, 131, 93}));
}

TEST_F(MenuTable, GridVocabularyDiffersInKeyword220Only) {
  kvr::MNUTBB();
  EXPECT_EQ(gMnuCtl.menuStart, 1260);
  EXPECT_EQ(gMnuCtl.menuEnd, 1880);
  EXPECT_EQ(gMnuCtl.menuCount, 89);
  // 14084 = 220 * 64 + 4 is the header of keyword 220 with a four-letter spelling, three
  // characters shorter than MESHING.
  EXPECT_EQ(gMnuTab.word(676), 14084);
  EXPECT_EQ(spelling(676), "GRID");
  EXPECT_EQ(gMnuTab.word(1378), 100);
  // The root now starts at 1378, so its first link, word 1381, names record 210, which MNUTBB puts
  // at 1396 instead of 1399.
  EXPECT_EQ(gMnuTab.word(1381), 1396);
  EXPECT_EQ(gMnuTab.word(1614), 4090);
  EXPECT_EQ(gMnuTab.word(1614 + 6), 676);
  EXPECT_EQ(gMnuTab.word(1614 + 7), 1676);
  // grid[k - 1] holds word k of the grid build, for words 1 to 1879.
  const std::vector<int32_t> grid(gMnuTab.words.begin(), gMnuTab.words.begin() + 1879);

  gMnuTab = {};
  kvr::MNUTBA();
  EXPECT_EQ(spelling(676), "MESHING");
  EXPECT_EQ(gMnuTab.word(1617 + 6), 676);
  EXPECT_EQ(gMnuTab.word(1617 + 7), 1679);
  // Before keyword 220 the words are the same; after it every word is three further on,
  // and links and keyword items beyond it three greater.
  for (int32_t k = 1; k < 676; ++k) EXPECT_EQ(gMnuTab.word(k), grid[static_cast<size_t>(k - 1)]) << k;
  // Word 684 is the first word after the MESHING entry (676 + 1 + 7); it is compared with grid
  // word k - 3, which is held at grid[k - 4].
  for (int32_t k = 684; k <= 1882; ++k) {
    const int32_t b = grid[static_cast<size_t>(k - 4)];
    const int32_t a = gMnuTab.word(k);
    if (a == b) continue;
    // A positive link or item grows by 3 and a negative link becomes 3 more negative, so either
    // difference is accepted.
    EXPECT_TRUE(a == b + 3 || a == b - 3) << "word " << k << ": " << a << " and " << b;
  }
}

TEST_F(MenuTable, WordsPastTheMenuAreaKeepWhatTheyHeld) {
  // 1883 is the end of the menu area and 15000 the capacity; the build writes neither word.
  gMnuTab.word(1883) = 12345;
  gMnuTab.word(15000) = -7;
  kvr::MNUTBA();
  EXPECT_EQ(gMnuTab.word(1883), 12345);
  EXPECT_EQ(gMnuTab.word(15000), -7);
}

TEST_F(MenuTable, AnUnconvertibleCharacterStopsTheConversion) {
  kvr::MNUTBA();
  // "SAVE" (keyword 50) with a lower-case "a".
  const int32_t save = keywordHeaders().at(50);
  ASSERT_EQ(spelling(save), "SAVE");
  // Word save + 2 is the second character of SAVE, its A.
  gMnuTab.word(save + 2) = 'a';
  int32_t status = -1;
  kvr::MNUCNV(status);
  EXPECT_EQ(status, 1);
  // The conversion stops at the first character it cannot convert: words before it are converted,
  // and words from it on are not.
  EXPECT_EQ(gMnuTab.word(20), kvr::codeOf('/'));             // an entry before it
  EXPECT_EQ(gMnuTab.word(save + 1), kvr::codeOf('S'));       // its own first letter
  EXPECT_EQ(gMnuTab.word(save + 3), 'V');                    // left as it was
  EXPECT_EQ(gMnuTab.word(keywordHeaders().at(51) + 1), 'F');  // FILE, after it

  // Each of these values in place of the A also makes the conversion fail.
  for (int32_t bad : {int32_t{' '}, int32_t{'_'}, 39, 91}) {
    gMnuTab = {};
    kvr::MNUTBA();
    gMnuTab.word(save + 2) = bad;
    kvr::MNUCNV(status);
    EXPECT_EQ(status, 1) << bad;
  }
}

TEST_F(MenuTable, ASecondConversionFails) {
  kvr::MNUTBA();
  int32_t status = -1;
  kvr::MNUCNV(status);
  ASSERT_EQ(status, 0);
  // The words already hold codes, so the second pass fails, and the codes written by the first
  // pass stay.
  kvr::MNUCNV(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(gMnuTab.word(20), kvr::codeOf('/'));
}

}  // namespace
