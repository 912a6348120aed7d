// SPDX-License-Identifier: MIT
#include "dbinterface/dimodel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "dbinterface/own/diblocks.h"
#include "kvr7dbio.h"
#include "recordfixture.h"
#include "testsupport.h"

namespace kvr {
namespace {

using test::Flags;
using test::RecordFixture;
using test::RefusalCase;

// No unit's error flag raised.
constexpr Flags kNone = {0, 0, 0};
// Only unit 1's flag is raised to 1 and the other two stay 0: the refusal touches only the unit
// that was called.
constexpr Flags kUnitOne = {1, 0, 0};
// Every unit's flag is at 2. This is the state the refusals of model records (nodes, elements,
// coordinate systems) leave, and after it a later call on another unit is refused with 32.
constexpr Flags kAll = {2, 2, 2};
// A write failure is provoked on unit index 3 (/dev/full).
constexpr Flags kFullOnly = {0, 0, 1};

using test::bits;

// Each helper presets IERR to -1 before the record routine runs, so a routine that never sets it
// cannot pass as 0. Each then returns the code. K is a unit index that unitNumber turns into the
// unit number the routine takes.
class ModelRecords : public RecordFixture {
 protected:
  // Y and Z are fixed at -2.25 and 0. An accepted call appends six words: tag -1, the node, the
  // bits of X, Y and Z, then ISYS. For example, cor(3, 7, 1, -0.0f) gives -1, 3, bits(-0.0f),
  // bits(-2.25f), 0, 7.
  static int32_t cor(int32_t node, int32_t isys = 0, int32_t k = 1, float x = 1.5f) {
    int32_t ierr = -1;
    DICOR(node, x, -2.25f, 0.0f, isys, ierr, unitNumber(k));
    return ierr;
  }
  // The two words after the type are always 1 and 2. An accepted record is -1, element, type, 1,
  // 2, ISYS, 0, followed by only as many nodes as the type takes: four for type 9, two for type
  // 11, eight for HE8. The padding is never written.
  static int32_t top(int32_t ielem, int32_t itype, std::vector<int32_t> nodes, int32_t isys = 0,
                     int32_t k = 1) {
    nodes.resize(32, 1);  // room for the largest element type
    int32_t ierr = -1;
    DITOP(ielem, itype, 1, 2, nodes, isys, ierr, unitNumber(k));
    return ierr;
  }
  // The record written is -1, then 8 name words, then 30 title words (39 words in all). After it
  // come member records, each holding -2, a count and that many members.
  static int32_t set(const char* name, std::vector<int32_t> ids, int32_t nids, int32_t k = 1,
                     const char* title = "Outer nodes") {
    int32_t ierr = -1;
    DISET(FixedText(8, name), FixedText(30, title), ids, nids, ierr, unitNumber(k));
    return ierr;
  }
  // The record written is -1, node, IDOF, ISYS, IEDOF.
  static int32_t con(int32_t node, int32_t idof, int32_t isys = 0, int32_t iedof = 0,
                     int32_t k = 1) {
    int32_t ierr = -1;
    DICON(node, idof, isys, iedof, ierr, unitNumber(k));
    return ierr;
  }
  // The axes are the identity. The record written is -1, the system, a 0, then the nine axis
  // words. IDUM is preset to 7 so that its zeroing shows.
  static int32_t lxc(int32_t isys, int32_t k = 1) {
    int32_t ierr = -1;
    int32_t idum = 7;
    std::array<float, 9> axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    DILXC(isys, idum, axes, ierr, unitNumber(k));
    EXPECT_EQ(idum, 0) << "IDUM is 0 whatever the outcome";
    return ierr;
  }
};

// Each case gives what, output option, number format, unit index, a setup, the call, the expected
// code, flags and message. runRefusals opens each case's unit with key 2, the key DICOR expects.
// The wrong-dataset case reopens it with key 3, and 131 shows that key. System 100000 is refused
// even under the ten-digit format 1, while node 100000 is accepted there.
TEST_F(ModelRecords, DicorRefusals) {
  const std::vector<RefusalCase> cases = {
      {"wrong dataset", 1, 0, 1, [] { openDataset(1, 3); }, [] { return cor(1); }, 131, kUnitOne,
       errorLine(131, "DICOR", 3)},
      {"node 0 first", 1, 0, 1, [] {}, [] { return cor(0); }, 212, kAll, errorLine(212, "DICOR")},
      {"node not ascending", 1, 0, 1, [] { gDistat.lastId(1) = 5; }, [] { return cor(5); }, 212,
       kAll, errorLine(212, "DICOR")},
      {"node 100000, five digits", 2, 0, 1, [] {}, [] { return cor(100000); }, 215, kAll,
       errorLine(215, "DICOR", 100000)},
      {"system -1", 1, 0, 1, [] {}, [] { return cor(1, -1); }, 253, kAll,
       errorLine(253, "DICOR", -1)},
      {"system 1000000", 1, 0, 1, [] {}, [] { return cor(1, 1000000); }, 254, kAll,
       errorLine(254, "DICOR", 1000000)},
      {"system 100000 in a text file", 2, 1, 1, [] {}, [] { return cor(1, 100000); }, 255, kAll,
       errorLine(255, "DICOR", 100000)},
      {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
       [] { return cor(1, 0, kFullUnit); }, 216, kAll, errorLine(216, "DICOR", 43)},
  };
  // A refused node is neither counted nor moves the coordinates state off 0.
  runRefusals(cases, 2, [](const RefusalCase& c) {
      EXPECT_EQ(gDistat.coordinatesState, 0) << c.what;
      EXPECT_EQ(gDictl.nodeCount, 0) << c.what;
  });

  // After node 0 every unit has the model to abandon.
  configure(1, 0);
  // Both units hold a key-2 dataset. The 212 on unit 1 sets every flag to 2, so unit 2's valid
  // call is refused with the pending-error code 32.
  openDataset(1, 2);
  openDataset(2, 2);
  EXPECT_EQ(cor(0), 212);
  expectRefused("unit 2 after 212", 2, [] { return cor(1, 0, 2); }, 32, kAll,
                errorLine(32, "DICOR"));
}

// The output options 2 and 3 with formats 1 and 2 accept 100000. Under format 0, 99999 is the
// largest node a text file takes.
TEST_F(ModelRecords, DicorAcceptsAndWritesTheNode) {
  struct Case {
    int32_t luopt, format, node;
  };
  // 100000 fits the database and the ten-digit text formats.
  for (const Case& c : {Case{1, 0, 100000}, Case{2, 1, 100000}, Case{3, 2, 100000},
                        Case{2, 0, 99999}}) {
    configure(c.luopt, c.format);
    openDataset(1, 2);
    EXPECT_EQ(cor(c.node), 0) << c.luopt << "/" << c.format;
  }
  // A system number above 99999 fits the database.
  configure(1, 0);
  openDataset(1, 2);
  EXPECT_EQ(cor(1, 999999), 0);

  configure(1, 0);
  openDataset(1, 2);
  // The sign of -0.0 and the subnormal 1e-40 are kept bit for bit in the stream. System 99999 is
  // accepted.
  ASSERT_EQ(cor(3, 7, 1, -0.0f), 0);
  ASSERT_EQ(cor(8, 99999, 1, 1e-40f), 0);
  EXPECT_EQ(cor(8), 212);  // strictly ascending
  // The stream shows the two accepted records and nothing from the refused repeat of node 8.
  // lastId keeps 8.
  EXPECT_EQ(stream(1), (std::vector<int32_t>{-1, 3, bits(-0.0f), bits(-2.25f), 0, 7,  //
                                             -1, 8, bits(1e-40f), bits(-2.25f), 0, 99999}));
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
  EXPECT_EQ(gDistat.coordinatesState, 2);
  EXPECT_EQ(gDictl.nodeCount, 2);
  EXPECT_EQ(gDistat.lastId(1), 8);
}

TEST_F(ModelRecords, DicorStreamThatCannotBeWritten) {
  // The key-2 header and 161 nodes fill 1021 words of the first record; the 162nd node
  // completes it, and the record cannot be written.
  openDataset(kFullUnit, 2);
  // The key-2 header record goes onto the full unit first. The 161 node records of six words take
  // 966 words, so the header accounts for the other 55 of the 1021. The write fails only at the
  // call that completes the record, so no earlier call sees it.
  headerRecord(gDiunit.record, 2, codeOf('C'), FixedText(20), 0.0f, FixedText(20), 0, 0,
               FixedText(10));
  int32_t flag = 0;
  TMPWRT(gDiunit.record.words(), kFullUnit, flag);
  ASSERT_EQ(flag, 0);
  for (int32_t node = 1; node <= 161; ++node) ASSERT_EQ(cor(node, 0, kFullUnit), 0) << node;
  EXPECT_EQ(flags(), kNone);
  EXPECT_EQ(cor(162, 0, kFullUnit), 216);
  EXPECT_EQ(flags(), kAll);
  EXPECT_EQ(messages().back(), errorLine(216, "DICOR", 43));
}

// Key 3 is expected. With nodes {100001, 0, 3, 4} the first fault in list order is reported, so
// 100001 gives 215 before node 0 could give 213. Element 100000 is refused (221) under option 3
// with format 0. System 100000 is refused under format 2 as well.
TEST_F(ModelRecords, DitopRefusals) {
  const std::vector<RefusalCase> cases = {
      {"wrong dataset", 1, 0, 1, [] { openDataset(1, 2); }, [] { return top(1, 9, {1, 2, 3, 4}); },
       132, kUnitOne, errorLine(132, "DITOP", 2)},
      {"element 0", 1, 0, 1, [] {}, [] { return top(0, 9, {1, 2, 3, 4}); }, 217, kAll,
       errorLine(217, "DITOP", 0)},
      {"type 17", 1, 0, 1, [] {}, [] { return top(1, 17, {1}); }, 218, kAll,
       errorLine(218, "DITOP", 17)},
      {"type 99", 1, 0, 1, [] {}, [] { return top(1, 99, {1}); }, 218, kAll,
       errorLine(218, "DITOP", 99)},
      {"type 0", 1, 0, 1, [] {}, [] { return top(1, 0, {1}); }, 218, kAll,
       errorLine(218, "DITOP", 0)},
      {"node 0", 1, 0, 1, [] {}, [] { return top(1, 9, {1, 2, 0, 4}); }, 213, kAll,
       errorLine(213, "DITOP", 0)},
      {"node 100000, five digits", 2, 0, 1, [] {}, [] { return top(1, 9, {1, 100000, 3, 4}); },
       215, kAll, errorLine(215, "DITOP", 100000)},
      {"node 0 checked with the node limit", 2, 0, 1, [] {},
       [] { return top(1, 9, {100001, 0, 3, 4}); }, 215, kAll, errorLine(215, "DITOP", 100001)},
      {"element 100000, five digits", 3, 0, 1, [] {},
       [] { return top(100000, 9, {1, 2, 3, 4}); }, 221, kAll, errorLine(221, "DITOP", 100000)},
      {"system -1", 1, 0, 1, [] {}, [] { return top(1, 9, {1, 2, 3, 4}, -1); }, 253, kAll,
       errorLine(253, "DITOP", -1)},
      {"system 1000000", 1, 0, 1, [] {}, [] { return top(1, 9, {1, 2, 3, 4}, 1000000); }, 254,
       kAll, errorLine(254, "DITOP", 1000000)},
      {"system 100000 in a text file", 2, 2, 1, [] {},
       [] { return top(1, 9, {1, 2, 3, 4}, 100000); }, 255, kAll, errorLine(255, "DITOP", 100000)},
      {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
       [] { return top(1, 9, {1, 2, 3, 4}, 0, kFullUnit); }, 216, kAll,
       errorLine(216, "DITOP", 43)},
  };
  // A refused element leaves the element count at 0 and the topology state unset.
  runRefusals(cases, 3, [](const RefusalCase& c) {
      EXPECT_EQ(gDistat.topologyState, 0) << c.what;
      EXPECT_EQ(gDictl.elementCount, 0) << c.what;
  });
}

// The elements arrive as 5, 3, 1000000: element numbers need not ascend, unlike nodes in DICOR.
// Node 100000, element 1000000 and system 999999 pass under the fixture's starting configuration.
TEST_F(ModelRecords, DitopWritesTheElementAndItsNodes) {
  openDataset(1, 3);
  EXPECT_EQ(top(5, 9, {1, 2, 3, 4}), 0);
  // Any order, and numbers beyond the text file's fields with database output only.
  EXPECT_EQ(top(3, 11, {100000, 2}, 0), 0);
  EXPECT_EQ(top(1000000, 11, {3, 4}, 999999), 0);
  EXPECT_EQ(stream(1), (std::vector<int32_t>{-1, 5,       9,  1, 2, 0,      0, 1,  2, 3, 4,  //
                                             -1, 3,       11, 1, 2, 0,      0, 100000, 2,  //
                                             -1, 1000000, 11, 1, 2, 999999, 0, 3,  4}));
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
  EXPECT_EQ(gDistat.topologyState, 2);
  EXPECT_EQ(gDictl.elementCount, 3);
}

TEST_F(ModelRecords, DitopNodeListsAtTheLimitsOfEachOutput) {
  // A list of valid nodes is written, a node named more than once as well; any other is
  // refused with the code of its first fault, whichever output and number format.
  constexpr int32_t kMost = INT32_MAX;
  constexpr int32_t kLeast = INT32_MIN;
  struct Case {
    const char* what;
    int32_t luopt, format;
    std::vector<int32_t> nodes;
    int32_t code;  // 0 written, else refused with the first fault's node shown
    int32_t shown;
  };
  const std::vector<Case> cases = {
      {"largest number, database", 1, 0, {1, kMost, 3, 4}, 0, 0},
      {"100000, ten-digit text file", 2, 1, {100000, 2, 3, 4}, 0, 0},
      {"99999, five-digit text file", 2, 0, {99999, 2, 3, 4}, 0, 0},
      {"100000, five-digit text file", 2, 0, {1, 2, 3, 100000}, 215, 100000},
      {"largest number, five-digit text file", 2, 0, {1, kMost, 3, 4}, 215, kMost},
      {"node -1", 1, 0, {1, 2, -1, 4}, 213, -1},
      {"most negative node", 1, 0, {1, 2, 3, kLeast}, 213, kLeast},
      {"most negative node, five-digit text file", 2, 0, {kLeast, 2, 3, 4}, 213, kLeast},
      {"low bits alike, all distinct", 1, 0, {1, 65, 129, 193, 257, 321, 385, 449}, 0, 0},
      // Collapsed elements are written as sent, as a mesher makes them.
      {"first and last alike", 1, 0, {7, 8, 9, 10, 11, 12, 13, 7}, 0, 0},
      {"a wedge of a hexahedron", 2, 0, {1, 2, 3, 3, 5, 6, 7, 7}, 0, 0},
      {"a triangle of a quadrilateral", 2, 0, {4, 5, 6, 6}, 0, 0},
      {"one node four times", 1, 0, {9, 9, 9, 9}, 0, 0},
  };
  for (const Case& c : cases) {
    configure(c.luopt, c.format);
    openDataset(1, 3);
    // Eight nodes select HE8 and four select type 9, so each list fills its type exactly.
    const int32_t type = c.nodes.size() == 8 ? KVR_ELEMENT_HE8 : 9;
    const int32_t code = top(4, type, c.nodes);
    EXPECT_EQ(code, c.code) << c.what;
    if (c.code == 0) {
      std::vector<int32_t> want = {-1, 4, type, 1, 2, 0, 0};
      want.insert(want.end(), c.nodes.begin(), c.nodes.end());
      EXPECT_EQ(stream(1), want) << c.what;
    } else {
      EXPECT_EQ(position(1), 1) << c.what << ": nothing may be appended";
      // A number of more than eight figures shows as such, not as its digits.
      const bool figures = c.shown > -10000000 && c.shown < 100000000;
      if (figures) {
        EXPECT_EQ(messages().back(), errorLine(c.code, "DITOP", c.shown)) << c.what;
      } else {
        EXPECT_EQ(messages().back().rfind(errorLine(c.code, "DITOP"), 0), 0u) << c.what;
      }
    }
  }
}

// Type 20 returns 0 with one message naming the element. Nothing is appended, no count or state
// moves, and no flag is raised.
TEST_F(ModelRecords, DitopDiscardsThePointElement) {
  openDataset(1, 3);
  EXPECT_EQ(top(17, 20, {0}), 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            " DI    : DITOP : POINT ELEMENT DISCARDED                            "
                            ": (        17)"}));
  EXPECT_EQ(position(1), 1);
  EXPECT_EQ(gDistat.topologyState, 0);
  EXPECT_EQ(gDistat.datasetComplete(1), 0);
  EXPECT_EQ(gDictl.elementCount, 0);
  EXPECT_EQ(flags(), kNone);
}

// Set refusals raise only the unit called: 1 on unit 1 for a name or member fault, 1 on unit 3 for
// the write failure. They never block all units. Keys 18 and 19 are both taken as set datasets.
TEST_F(ModelRecords, DisetRefusals) {
  const std::vector<RefusalCase> cases = {
      {"wrong dataset", 1, 0, 1, [] { openDataset(1, 41); }, [] { return set("EDGE", {1}, 1); },
       133, kUnitOne, errorLine(133, "DISET", 41)},
      {"blank name", 1, 0, 1, [] {}, [] { return set("", {1}, 1); }, 134, kUnitOne,
       errorLine(134, "DISET")},
      {"member 100000, five digits", 2, 0, 1, [] {},
       [] { return set("EDGE", {1, 2, 100000, 4}, 4); }, 143, kUnitOne,
       errorLine(143, "DISET", 100000)},
      {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
       [] { return set("EDGE", {1}, 1, kFullUnit); }, 129, kFullOnly,
       errorLine(129, "DISET", 43)},
  };
  // A refused set writes no header and leaves the dataset incomplete. A later call therefore
  // starts again with a header.
  runRefusals(cases, 18, [](const RefusalCase& c) {
      EXPECT_EQ(gDistat.setHeaderWritten(c.k), 0) << c.what;
      EXPECT_EQ(gDistat.datasetComplete(c.k), 0) << c.what;
  });
  // 100000 fits the ten-digit formats.
  configure(2, 1);
  openDataset(1, 19);
  EXPECT_EQ(set("EDGE", {100000}, 1), 0);
}

TEST_F(ModelRecords, DisetCutsMembersIntoRecords) {
  std::vector<int32_t> ids(31);
  std::iota(ids.begin(), ids.end(), 1);
  // The record lengths the stream must show after the set header.
  auto memberCounts = [](const std::vector<int32_t>& words) {
    std::vector<int32_t> counts;
    // Walks from word 39, the first after the header, stepping by 2 plus each record's count. For
    // example, with 15 members the next record starts 17 words on.
    for (std::size_t at = 39; at < words.size(); at += 2 + static_cast<std::size_t>(words[at + 1])) {
      EXPECT_EQ(words[at], -2);
      counts.push_back(words[at + 1]);
    }
    return counts;
  };

  openDataset(1, 18);
  ASSERT_EQ(set("edge", ids, 31), 0);
  std::vector<int32_t> words = stream(1);
  // With the fixture's starting number format, 31 members go into records of 15, 15 and 1.
  EXPECT_EQ(memberCounts(words), (std::vector<int32_t>{15, 15, 1}));
  EXPECT_EQ(words[0], -1);
  EXPECT_EQ(words[1], codeOf('e'));  // the set name as sent
  EXPECT_EQ(words[9], codeOf('O'));  // the title from word 10
  EXPECT_EQ(words[38], kBlankCode);
  // The last member, 31, closes the last record.
  EXPECT_EQ(words.back(), 31);

  configure(1, 1);
  openDataset(1, 19);
  ASSERT_EQ(set("EDGE", ids, 31), 0);
  // A second call of the dataset adds members and no second header; its name is not read.
  ASSERT_EQ(set("OTHER", {40, 41}, 2, 1, "Ignored"), 0);
  words = stream(1);
  // Format 1 takes 10 members a record, giving 10, 10, 10 and 1. The second call's two members
  // start a record of their own rather than filling the last one.
  EXPECT_EQ(memberCounts(words), (std::vector<int32_t>{10, 10, 10, 1, 2}));
  EXPECT_EQ(words[1], codeOf('E'));
  EXPECT_EQ(gDistat.setHeaderWritten(1), 1);
  EXPECT_EQ(gDistat.datasetComplete(1), 1);

  // No members, or a negative count: one member record of count 0.
  for (int32_t nids : {0, -3}) {
    configure(2, 0);
    openDataset(1, 18);
    ASSERT_EQ(set("EMPTY", {}, nids), 0) << nids;
    words = stream(1);
    // 39 header words plus -2 and 0.
    ASSERT_EQ(words.size(), 41u) << nids;
    EXPECT_EQ(words[39], -2);
    EXPECT_EQ(words[40], 0);
  }
}

// Key 41 is expected. Only the system-number faults (141, 142, 143 for a system) block every unit.
// Node, code and write faults raise unit 1 or unit 3 alone. Node 0 fails the same ascending check
// as a repeated node, with 153.
TEST_F(ModelRecords, DiconRefusals) {
  const std::vector<RefusalCase> cases = {
      {"wrong dataset", 1, 0, 1, [] { openDataset(1, 43); }, [] { return con(1, 9); }, 194,
       kUnitOne, errorLine(194, "DICON", 43)},
      {"node not above the last", 1, 0, 1, [] { gDistat.lastId(1) = 4; },
       [] { return con(4, 9); }, 153, kUnitOne, errorLine(153, "DICON")},
      {"node 0", 1, 0, 1, [] {}, [] { return con(0, 9); }, 153, kUnitOne,
       errorLine(153, "DICON")},
      {"node 100000, five digits", 2, 0, 1, [] {}, [] { return con(100000, 9); }, 143, kUnitOne,
       errorLine(143, "DICON", 100000)},
      {"system -1", 1, 0, 1, [] {}, [] { return con(1, 9, -1); }, 141, kAll,
       errorLine(141, "DICON", -1)},
      {"system 1000000", 1, 0, 1, [] {}, [] { return con(1, 9, 1000000); }, 142, kAll,
       errorLine(142, "DICON", 1000000)},
      {"system 100000 in a text file", 3, 1, 1, [] {}, [] { return con(1, 9, 100000); }, 143,
       kAll, errorLine(143, "DICON", 100000)},
      {"IDOF 112", 1, 0, 1, [] {}, [] { return con(1, 112); }, 196, kUnitOne,
       errorLine(196, "DICON", 112)},
      {"IEDOF 77", 1, 0, 1, [] {}, [] { return con(1, 12, 0, 77); }, 197, kUnitOne,
       errorLine(197, "DICON", 77)},
      {"both 0", 1, 0, 1, [] {}, [] { return con(1, 0, 0, 0); }, 176, kUnitOne,
       errorLine(176, "DICON")},
      {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
       [] { return con(1, 9, 0, 0, kFullUnit); }, 129, kFullOnly, errorLine(129, "DICON", 43)},
  };
  runRefusals(cases, 41, [](const RefusalCase& c) {
      EXPECT_EQ(gDistat.datasetComplete(c.k), 0) << c.what;
  });
}

// Each code is accepted both as IDOF and as IEDOF with IDOF 0. Every call advances the node, so
// the ascending check never interferes.
TEST_F(ModelRecords, DiconConstraintCodesAndRecord) {
  int32_t node = 0;
  for (int32_t idof : {12, 654, 9, 65432, 1, 356}) {
    configure(1, 0);
    openDataset(1, 41);
    EXPECT_EQ(con(++node, idof), 0) << idof;
    EXPECT_EQ(con(++node, 0, 0, idof), 0) << "IEDOF " << idof;
  }
  // Each is refused with 196 as IDOF. 112 and 1212 differ from the accepted 12 by a repeated
  // digit, and 123456 has six digits where 65432 has five.
  for (int32_t idof : {112, 17, 102, 65433, -1, 7, 10, 1212, 123456}) {
    configure(1, 0);
    openDataset(1, 41);
    EXPECT_EQ(con(1, idof), 196) << idof;
  }

  configure(2, 1);
  openDataset(1, 41);
  // Under format 1, node 100000 is accepted, and 99999 is the system that fits. Node 100002 after
  // 100000 shows that gaps are allowed as long as the node rises.
  ASSERT_EQ(con(100000, 9, 99999, 0), 0);
  ASSERT_EQ(con(100002, 0, 0, 356), 0);
  EXPECT_EQ(stream(1), (std::vector<int32_t>{-1, 100000, 9, 99999, 0, -1, 100002, 0, 0, 356}));
  EXPECT_EQ(gDistat.lastId(1), 100002);
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
}

// Key 43 is expected. System numbers must exceed the unit's lastId, which starts at 0: system 0
// and system 3 after 5 both give 169. The unknown unit 99 blocks every unit and still zeroes IDUM.
TEST_F(ModelRecords, DilxcRefusals) {
  const std::vector<RefusalCase> cases = {
      {"unknown unit", 1, 0, 1, [] {}, [] {
         int32_t ierr = -1;
         int32_t idum = 7;
         std::array<float, 9> axes{};
         DILXC(1, idum, axes, ierr, 99);
         EXPECT_EQ(idum, 0);
         return ierr;
       },
       211, kAll, errorLine(211, "DILXC", 99)},
      {"wrong dataset", 1, 0, 1, [] { openDataset(1, 41); }, [] { return lxc(1); }, 194, kUnitOne,
       errorLine(194, "DILXC", 41)},
      {"system 3 after 5", 1, 0, 1, [] { gDistat.lastId(1) = 5; }, [] { return lxc(3); }, 169,
       kUnitOne, errorLine(169, "DILXC")},
      {"system 0", 1, 0, 1, [] {}, [] { return lxc(0); }, 169, kUnitOne, errorLine(169, "DILXC")},
      {"system 1000000", 1, 0, 1, [] {}, [] { return lxc(1000000); }, 142, kUnitOne,
       errorLine(142, "DILXC", 1000000)},
      {"system 100000 in a text file", 2, 2, 1, [] {}, [] { return lxc(100000); }, 143, kUnitOne,
       errorLine(143, "DILXC", 100000)},
      {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
       [] { return lxc(1, kFullUnit); }, 129, kFullOnly, errorLine(129, "DILXC", 43)},
  };
  runRefusals(cases, 43);

  configure(1, 0);
  openDataset(1, 43);
  ASSERT_EQ(lxc(5), 0);
  // System 5 is followed by a 0 and then the identity axes as nine reals. lastId then holds the
  // system number.
  EXPECT_EQ(stream(1), (std::vector<int32_t>{-1, 5, 0, bits(1), 0, 0, 0, bits(1), 0, 0, 0,
                                             bits(1)}));
  EXPECT_EQ(gDistat.lastId(1), 5);
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
}

}  // namespace
}  // namespace kvr
