// SPDX-License-Identifier: MIT
// Entity records, the attribute list, the entity query layer and the entity texts, on
// small fixtures in the full model registry.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "cmdstub.h"
#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/corsto.h"
#include "modeldb/elttab.h"
#include "modeldb/entnam.h"
#include "modeldb/entqry.h"
#include "modeldb/entrec.h"
#include "modeldb/idpack.h"
#include "modeldb/incftb.h"
#include "modeldb/install.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "modeldb/own/attlst.h"
#include "modeldb/own/entqry.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/reghed.h"
#include "modelfixture.h"
#include "runtime/codtxt.h"
#include "runtime/displaystate.h"
#include "runtime/gridmd.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/msgarg.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/msgarg.h"
#include "runtime/slttab.h"
#include "testsupport.h"

namespace kvr {
namespace {

using Entities = ModelFixture;

TEST_F(Entities, EntexsReadsCountDeletedWordsThenTheStoredTest) {
  gModCnt.word(kCntLines) = 4;
  put(3, 5, {kMarker, kBlank});  // line 5's name record says deleted
  EXPECT_EQ(ENTEXS(5, 2), 0);
  gModCnt.word(kCntLines) = 6;
  EXPECT_EQ(ENTEXS(5, 2), -1);  // no deletions: the record is not read
  gModCnt.word(kCntDelLines) = 1;
  EXPECT_EQ(ENTEXS(5, 2), 0);
  put(3, 5, {a4Word("L5"), kBlank});
  // A real label in the name record makes the line present again.
  EXPECT_EQ(ENTEXS(5, 2), -1);

  gModCnt.word(kCntHighestNode) = 3;
  // Nodes 1 to the highest node exist. Node 0 and node 4, one past the highest, do not.
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(ENTEXS(n, 8), -1) << n;
  EXPECT_EQ(ENTEXS(0, 8), 0);
  EXPECT_EQ(ENTEXS(4, 8), 0);
  EXPECT_EQ(ENTEXS(1, 36), 0);  // empty list

  // Kinds without a count word in the old table: 0 and above the count are absent.
  gModCnt.word(kCntMaterials) = 2;
  // Material 0 is absent even though two materials are counted.
  EXPECT_EQ(MATEXS(0), 0);
  EXPECT_EQ(ENTEXS(3, 10), 0);
  // Material 2 exists and material 3, past the count of 2, does not; id -1 is absent too.
  EXPECT_EQ(ENTEXS(2, 10), -1);
  EXPECT_EQ(ENTEXS(-1, 10), 0);
}

TEST_F(Entities, EntexsKindsOutsideTheTable) {
  gModCnt.word(kCntPoints) = 2;
  gModCnt.word(kCntDelPoints) = 1;
  // Point 1 is named P1 and point 2's name record holds the marker, with one deletion counted.
  put(1, 1, {a4Word("P1"), kBlank, kMarker, kBlank});
  // Adds an attribute entry of type 0 for entity 7, which kinds 12 and 45 are checked against.
  entry(0, 7, "X", {1});
  struct Case {
    int32_t id, kind, want;
  } cases[] = {{1, 0, -1}, {2, -3, 0}, {1, 48, -1}, {2, 99, 0},  // tested as points
               {7, 12, -1}, {8, 12, 0}, {7, 45, -1}};              // attribute type 0
  for (const Case& c : cases) EXPECT_EQ(ENTEXS(c.id, c.kind), c.want) << c.id << " " << c.kind;
}

TEST_F(Entities, ElconnWritesReadsAndRefuses) {
  gModCnt.word(kCntElementNodes) = 8;
  gModCnt.word(kCntHighestElement) = 7;
  std::array<int32_t, kElementNodes> nodes = {11, 12, 13};
  int32_t nnod = 3, shape = 5, stat = -1;
  // A negative id writes element 7. The record starts at word (7 - 1) × 9 + 1 = 55 of array 13 and
  // holds the shape negated, then the nodes, padded with zeros to eight.
  ELCONN(-7, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(get(13, 55, 9), (Words{-5, 11, 12, 13, 0, 0, 0, 0, 0}));
  nodes = {};
  // A positive id reads the record. NNOD becomes the shape's node count, 4, and the unwritten
  // fourth node reads 0.
  ELCONN(7, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(shape, 5);
  EXPECT_EQ(nnod, SHPNOD(ShapeCode{5}));
  EXPECT_EQ(nnod, 4);
  EXPECT_EQ((std::array<int32_t, 4>{nodes[0], nodes[1], nodes[2], nodes[3]}),
            (std::array<int32_t, 4>{11, 12, 13, 0}));

  // Element 0, element 8 (past the highest, 7) and a write to element 8 are all refused.
  for (int32_t id : {0, 8, -8}) {
    ELCONN(id, nodes, nnod, shape, stat);
    EXPECT_EQ(stat, 1) << id;
  }
  nnod = 9;
  // Nine nodes exceed the eight a record holds, so the call is refused. Element 6's record at word
  // 46 stays 0.
  ELCONN(-6, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 1);
  EXPECT_EQ(get(13, 46, 1), Words{0});  // nothing written
  nnod = -1;
  ELCONN(-6, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 1);
  // A shape with more nodes than the record holds is refused on reading too.
  int32_t big = 1;
  while (SHPNOD(ShapeCode{big}) <= 8) ++big;
  put(13, 1, {-big, 1, 2, 3, 4, 5, 6, 7, 8});
  ELCONN(1, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 1);
  // ENTEXS for kind 9 rejects element 1 with that oversized shape, but still accepts element 7.
  EXPECT_EQ(ENTEXS(1, 9), 0);
  EXPECT_EQ(ENTEXS(7, 9), -1);
}

TEST_F(Entities, ElconnRefusesElementsBeyondTheStoredRecords) {
  // A damaged highest element beyond the records the store holds: those elements are out
  // of range, not a read past the store; the stored ones still read.
  gModCnt.word(kCntElementNodes) = 8;
  gModCnt.word(kCntHighestElement) = 2;
  std::array<int32_t, kElementNodes> nodes = {1, 2, 3, 4};
  int32_t nnod = 4, shape = 5, stat = -1;
  ELCONN(-2, nodes, nnod, shape, stat);
  ASSERT_EQ(stat, 0);
  gModCnt.word(kCntHighestElement) = 0x7FFFFFFF;
  // The element array's length is noted so the next checks can show a refused read does not grow
  // it.
  const int64_t held = REGHED.ARRLEN(13);
  for (const int32_t id : {3, 1000, 0x7FFFFFFF}) {
    ELCONN(id, nodes, nnod, shape, stat);
    EXPECT_EQ(stat, 1) << id;
  }
  EXPECT_EQ(REGHED.ARRLEN(13), held);
  // Element 2, which is within the stored records, still reads its four nodes.
  ELCONN(2, nodes, nnod, shape, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(nnod, 4);
}

TEST_F(Entities, RecordReadsAndElementRanges) {
  Words w(36);
  for (int32_t k = 0; k < 36; ++k) w[static_cast<size_t>(k)] = k + 1;
  put(24, 1, w);
  std::array<int32_t, kPointWords> point{};
  // Record 3 of array 24 starts at word 25, which gives 12 words per point record; its last word
  // is 36.
  RECIO(RecordIo::Read, ArrayNo{24}, 3, point);
  EXPECT_EQ(point[0], 25);
  EXPECT_EQ(point[11], 36);

  gModCnt.word(kCntHighestElement) = 10;
  Words surface(kSurfaceWords, 0);
  surface[5] = 305;
  surface[6] = 11;
  surface[7] = 12;
  put(6, 1, surface);
  int32_t first = -9, last = -9, sub = -9;
  ELRNGS(1, first, last, sub);
  // Here sub 5 is word 7 of the surface (305) modulo 100, and first and last read 0.
  EXPECT_EQ((std::array{first, last, sub}), (std::array{0, 0, 5}));

  gModCnt.word(kCntLines) = 4;
  struct Case {
    int32_t word7, first, last, sub;
  } cases[] = {{102, 3, 4, 2}, {750, -2, -2, 50}, {901, 0, 0, 1}, {9921, 3, 4, 21}};
  for (int32_t i = 0; i < 4; ++i) {
    Words line(kLineWords, 0);
    line[6] = cases[i].word7;
    line[7] = 3;
    line[8] = 4;
    // Line i's record starts at word i × kLineWords + 1, and its name record in array 3 makes it a
    // live line.
    put(4, i * kLineWords + 1, line);
    put(3, i + 1, {a4Word("L"), kBlank});
  }
  for (int32_t i = 0; i < 4; ++i) {
    ELRNGL(i + 1, first, last, sub);
    EXPECT_EQ((std::array{first, last, sub}),
              (std::array{cases[i].first, cases[i].last, cases[i].sub}))
        << cases[i].word7;
  }
  ELRNGL(5, first, last, sub);  // missing: its record is beyond the array, never read
  EXPECT_EQ((std::array{first, last, sub}), (std::array{-1, -1, -1}));
}

TEST_F(Entities, AttfndCreatesDeletesAndCreatesAgain) {
  Label lab = nameOf("STEEL");
  int32_t id = 12, count = 3;
  // A write creates an entry in array 15: type 4, entity 12, value pointer 1, count 3 and a 0
  // word. It also adds three values to array 16 and the label to array 14.
  ATTFND(AttributeMode::Write, lab, 4, id, count);
  EXPECT_EQ(get(15, 1, 1), (Words{4, 12, 1, 3, 0}));
  EXPECT_EQ(REGHED.ARRLEN(16), 3);
  EXPECT_EQ(get(14, 1, 1), (Words{lab[0], lab[1]}));
  count = 10;
  // A type -10 entry for the same entity becomes the second entry, also with value pointer 1.
  ATTFND(AttributeMode::Write, lab, -10, id, count);
  EXPECT_EQ(get(15, 2, 1), (Words{-10, 12, 1, 10, 0}));

  count = 0;
  // Deleting overwrites the entry's label with the marker word. After that, a read finds no values
  // and material 12 no longer exists.
  ATTFND(AttributeMode::Delete, lab, 4, id, count);
  EXPECT_EQ(get(14, 1, 1), (Words{kMarker, kBlank}));
  count = 5;
  ATTFND(AttributeMode::Read, lab, 4, id, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ENTEXS(12, 10), 0);

  lab = nameOf("IRON");
  count = 5;
  // The deleted slot is not reused: IRON becomes a third entry, with value pointer 4, just past
  // the first type-4 entry's three values.
  ATTFND(AttributeMode::Write, lab, 4, id, count);
  EXPECT_EQ(REGHED.ARRLEN(15), 3);
  Label back{};
  count = 0;
  // A read fills both the label and the count.
  ATTFND(AttributeMode::Read, back, 4, id, count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(back, nameOf("IRON"));
  EXPECT_EQ(gAttCur.words, (std::array<int32_t, 5>{4, 12, 4, 5, 0}));
  ATTVAL(AttributeMode::Count, 4, 12, 1, count, {}, {}, id);
  EXPECT_EQ(count, 5);

  // By label: MODE 2 answers the entity.
  int32_t found = 0;
  back = nameOf("IRON");
  // A by-label lookup returns the entity that carries the given label.
  ATTFND(AttributeMode::ByLabel, back, 4, found, count);
  EXPECT_EQ(found, 12);

  // A create without values makes nothing.
  count = 0;
  id = 13;
  // Entity 13 gets no entry, and array 15 stays at three entries.
  ATTFND(AttributeMode::Write, lab, 4, id, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(REGHED.ARRLEN(15), 3);
}

TEST_F(Entities, KeySearchFollowsTheListItIsGiven) {
  // A freshly created entry is found at list position 1.
  entry(4, 1, "A", {1});
  EXPECT_EQ(attributeEntry(4, 1), 1);
  int32_t stat = -1;
  // Registering a new model discards the old entries, so the lookup finds nothing.
  ARRREG(2, 1, stat);  // a new model: the old entries are gone
  EXPECT_EQ(attributeEntry(4, 1), 0);
  // An entry written straight into the arrays is found without ATTFND.
  put(15, 1, {4, 2, 1, 1, 0});  // entries written past ATTFND are found too
  put(14, 1, {kBlank, kBlank});
  EXPECT_EQ(attributeEntry(4, 2), 1);
  put(15, 1, {4, 3, 1, 1, 0});  // rewritten in place
  // After an entry is rewritten in place, this refresh is needed before the lookup sees entity 3
  // instead of 2.
  attributeListChanged();
  EXPECT_EQ((std::array{attributeEntry(4, 2), attributeEntry(4, 3)}), (std::array{0, 1}));
}

TEST_F(Entities, AttvalClipsReadsAndWritesOnlyStoredPositions) {
  entry(-3, 1, "V", {10, 20, 30, 40, 50});
  struct Case {
    AttributeMode mode;
    int32_t start, count;
    Words buffer, stored, read;
  } cases[] = {
      {AttributeMode::Read, 3, 10, Words(10, 0), {10, 20, 30, 40, 50}, {30, 40, 50, 0, 0, 0, 0, 0, 0, 0}},
      {AttributeMode::Read, -2, 2, Words(3, 0), {10, 20, 30, 40, 50}, {10, 0, 0}},
      {AttributeMode::Read, 9, 1, Words(2, 0), {10, 20, 30, 40, 50}, {50, 0}},
      {AttributeMode::Write, 6, 1, {99}, {10, 20, 30, 40, 50}, {99}},
      {AttributeMode::Write, 4, 3, {7, 8, 9}, {10, 20, 30, 7, 8}, {7, 8, 9}},
      {AttributeMode::Write, 0, 2, {5, 6}, {6, 20, 30, 7, 8}, {5, 6}},
  };
  for (Case& c : cases) {
    int32_t count = c.count, stat = -1;
    ATTVAL(c.mode, -3, 1, c.start, count, c.buffer, {}, stat);
    // COUNT comes back as given and the status is 0 in every case.
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(c.buffer, c.read) << static_cast<int32_t>(c.mode) << " " << c.start;
    EXPECT_EQ(get(17, 1, 5), c.stored) << static_cast<int32_t>(c.mode) << " " << c.start;
  }
  int32_t count = 4;
  // Entity 2 has no type -3 entry, so a read gives count 0.
  ATTVLI(AttributeMode::Read, -3, 2, 1, count, {});
  EXPECT_EQ(count, 0);
}

TEST_F(Entities, AttvalTakesValuesOutsideTheStoreAsNoEntry) {
  // A damaged entry whose value pointer (word 3) lies before or past the value array: a
  // read or a write would end the run or grow the store to the damaged position.
  entry(-3, 1, "V", {10, 20, 30});
  const int32_t held = REGHED.ARRLEN(17);
  // Bad pointers include 0, a negative value, one that starts a 3-value run one word short of the
  // end, one just past the end, and a value near the int32 limit.
  for (const int32_t pointer : {0, -4, held - 1, held + 1, 0x7FFFFFF0}) {
    Words record = get(15, 1, 1);
    record[2] = pointer;
    put(15, 1, record);
    // The entry was rewritten directly in the array, so the lookup has to be told it changed.
    attributeListChanged();
    for (const AttributeMode mode : {AttributeMode::Read, AttributeMode::Write}) {
      const int32_t m = static_cast<int32_t>(mode);
      Words buffer = {7, 8, 9};
      int32_t count = 3, stat = -1;
      ATTVAL(mode, -3, 1, 1, count, buffer, {}, stat);
      // Each bad pointer gives count 0, leaves the buffer untouched and leaves the value array's
      // length unchanged.
      EXPECT_EQ(count, 0) << pointer << " " << m;
      EXPECT_EQ(buffer, (Words{7, 8, 9})) << pointer << " " << m;
      EXPECT_EQ(REGHED.ARRLEN(17), held) << pointer << " " << m;
    }
  }
}

TEST_F(Entities, AttfndCountAboveStoredPostsAndDumps) {
  entry(4, 3, "M", {1, 2, 3, 4, 5});
  // Messages are switched on and standard output is captured so that the posted message does not
  // clutter the test output.
  gMsgArg.suppress() = 0;
  ::testing::internal::CaptureStdout();
  Label lab = nameOf("NEW");
  int32_t id = 3, count = 6;
  // Writing 6 values where the entry stores 5 posts message 3000 and one dump.
  ATTFND(AttributeMode::Write, lab, 4, id, count);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(gDumps, 1);
  EXPECT_EQ(MSGARG.number(), 3000);
  // The entry keeps its count of 5 and its label M.
  EXPECT_EQ(get(15, 1, 1), (Words{4, 3, 1, 5, 0}));
  EXPECT_EQ(get(14, 1, 1), (Words{nameOf("M")[0], kBlank}));
}

TEST_F(Entities, SevenWordRecordsAndItemNames) {
  int32_t a1 = 1, a2 = 2, a3 = 3, a4 = 4, b1 = 5, b2 = 6, b3 = 7;
  int32_t out = -1;
  ITMNAM(2, 0, out);
  EXPECT_EQ(out, 0);
  // Before any write, a read gives all zeros.
  REC7A(RecordIo::Read, a1, a2, a3, a4, b1, b2, b3);  // nothing stored: all 0
  EXPECT_EQ((std::array{a1, a2, a3, a4, b1, b2, b3}), (std::array{0, 0, 0, 0, 0, 0, 0}));
  a1 = 1, a2 = 2, a3 = 3, a4 = 4, b1 = 5, b2 = 6, b3 = 7;
  REC7A(RecordIo::Write, a1, a2, a3, a4, b1, b2, b3);
  // The stored words alternate: a1 b1 a2 b2 a3 b3 a4.
  EXPECT_EQ(get(APPSTA.ARRHND(13), 1, 7), (Words{1, 5, 2, 6, 3, 7, 4}));
  a1 = a2 = a3 = a4 = b1 = b2 = b3 = 0;
  REC7A(RecordIo::Read, a1, a2, a3, a4, b1, b2, b3);
  EXPECT_EQ((std::array{a1, a2, a3, a4, b1, b2, b3}), (std::array{1, 2, 3, 4, 5, 6, 7}));
  // ITMNAM with mode 2 reports 1 once a record has been written, and 0 before.
  ITMNAM(2, 0, out);
  EXPECT_EQ(out, 1);

  // Mode 1 probes the descriptor tables of the analysis program: 100 where it has them.
  ITMNAM(1, 21, out);
  EXPECT_EQ(out, 100);
  ITMNAM(1, 77, out);
  EXPECT_EQ(out, 0);
  ITMNA2(1, 27, out);
  EXPECT_EQ(out, 100);
  ITMNA2(1, 4, out);
  EXPECT_EQ(out, 0);
}

TEST_F(Entities, AttelmStatuses) {
  std::array<float, 4> values{};
  Label lab{};
  int32_t v1, v2, ref4, ref3, n, stat;
  // With nothing stored for entity 1, status is 1.
  ATTELM(1, 4, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ(stat, 1);

  put(16, 1, {std::bit_cast<int32_t>(1.5f), std::bit_cast<int32_t>(2.5f)});
  entry(4, 8, "MAT", {0});
  // Entity 1's entry holds 21 and 22, value pointer 1, count 2, and the type-4 reference 8
  // (material 8 exists). The second value read is 2.5.
  entry(-10, 1, "E1", {21, 22, 1, 2, 8, 0, 9, 0, 0, 0});
  ATTELM(1, 4, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ((std::array{stat, v1, v2, ref4, ref3, n}), (std::array{0, 21, 22, 8, 0, 2}));
  EXPECT_EQ(values[1], 2.5f);
  // Asking with 1 in place of 4 as the second argument gives status 4.
  ATTELM(1, 1, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ(stat, 4);
  entry(-10, 2, "E2", {0, 0, 1, 0});
  // Entity 2's entry has count 0 and gives status 2.
  ATTELM(2, 4, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ(stat, 2);
  // Values beyond the value store, or before its start, are none (no stop).
  entry(-10, 3, "E3", {1, 1, 1000000, 2, 0, 0, 0});
  ATTELM(3, 4, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ(stat, 2);
  entry(-10, 4, "E4", {1, 1, -3, 2, 0, 0, 0});
  ATTELM(4, 4, lab, v1, v2, ref4, ref3, n, values, stat);
  EXPECT_EQ(stat, 2);
}

TEST_F(Entities, EqtermListsTheTermsOfAHead) {
  gModCnt.word(kCntConditions) = 4;
  // Entities 2 and 4 carry 1 in their sixth word and are listed for head 1. Entity 3 carries 2 and
  // is not listed.
  entry(5, 1, "EQ1", {8, 0, 0, 0, 2, 0});
  entry(5, 2, "T", {8, 0, 0, 0, 1, 1});
  entry(5, 3, "T", {8, 0, 0, 0, 1, 2});
  entry(5, 4, "EQ1", {8, 0, 0, 0, 1, 1});
  std::array<int32_t, 4> list{};
  int32_t nlist = 0, stat = -1;
  EQTERM(1, list, 4, nlist, stat);
  EXPECT_EQ((std::array{stat, nlist, list[0], list[1]}), (std::array{0, 2, 2, 4}));
  // A list with room for one entry cannot hold two terms, so status is 9.
  EQTERM(1, list, 1, nlist, stat);
  EXPECT_EQ(stat, 9);
  EQTERM(2, list, 4, nlist, stat);  // a term is no head
  EXPECT_EQ(stat, 1);
  EQTERM(4, list, 4, nlist, stat);
  EXPECT_EQ(stat, 1);
}

TEST_F(Entities, QueryLayerTests) {
  gModCnt.word(kCntSets) = 5;
  gModCnt.word(kCntDelSets) = 1;
  put(18, 1, {a4Word("S1"), kBlank});
  EXPECT_EQ(SETEXS(1), 0);
  // With 5 sets and one deletion counted, LIVSET gives 3.
  EXPECT_EQ(LIVSET(), 3);

  entry(4, 3, "MAT", {1});
  EXPECT_EQ(MATEXS(3), 0);  // no materials counted
  gModCnt.word(kCntMaterials) = 3;
  gModCnt.word(kCntDelMaterials) = 1;
  // Once materials are counted, entity 3's type-4 entry makes material 3 exist.
  EXPECT_EQ(MATEXS(3), -1);

  entry(-3, 2, "K", {1});
  gModCnt.word(kCntKind36) = 3;
  // One type -3 entry with the kind-36 count at 3 gives one live entry, and id 0 is absent.
  EXPECT_EQ(LIVK36(), 1);
  EXPECT_EQ(K36EXS(0), 0);

  gModCnt.word(kCntNodeFloor) = 10;
  // Node 7 exists when the node floor is 10.
  EXPECT_EQ(NODEXS(7), -1);
  gModCnt.word(kCntNodeFloor) = 0;
  gModCnt.word(kCntNodeOffset) = 100;
  gModCnt.word(kCntHighestNode) = 50;
  // With offset 100 and highest node 50, node 150 exists but 151 and 100 do not.
  EXPECT_EQ((std::array{NODEXS(150), NODEXS(151), NODEXS(100)}), (std::array{-1, 0, 0}));

  gModCnt.word(kCntElementNodes) = 8;
  gModCnt.word(kCntHighestElement) = 3;
  gModCnt.word(kCntElementOffset) = 10;
  ASSERT_EQ(SHPNOD(ShapeCode{55}), 0);
  // With offset 10, ids 11 to 13 are records 1 to 3. Record 1 is shape 5 with four nodes; record 2
  // has shape 55, which has 0 nodes; record 3 has node -1. Only id 11 exists.
  put(13, 1, {-5, 1, 2, 3, 4, 0, 0, 0, 0, -55, 1, 0, 0, 0, 0, 0, 0, 0, -5, -1, 2, 3, 4});
  // Word 27 ends record 3, so the array is long enough to hold all three records.
  put(13, 27, {0});
  EXPECT_EQ((std::array{ELMEXS(11), ELMEXS(12), ELMEXS(13), ELMEXS(14), ELMEXS(10)}),
            (std::array{-1, 0, 0, 0, 0}));
  EXPECT_EQ(LIVELM(), 1);

  IDMODS(1000);
  EXPECT_EQ(IDMODG(), 1000);
  gNapBlk.APRFLG(4) = 9;
  // NAPGET reads the flag that was set (9); unset flag 5 and index -1 give 0.
  EXPECT_EQ((std::array{NAPGET(4), NAPGET(5), NAPGET(-1)}), (std::array{9, 0, 0}));
}

TEST_F(Entities, NameLookupsAndNameTests) {
  gModCnt.word(kCntPoints) = 2;
  // Point record 1 is named P2 and record 2 is named P1.
  put(1, 1, {a4Word("P2"), kBlank, a4Word("P1"), kBlank});
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {{"p1", 0}, {"P1", 2}, {"P1*.COMMENTS", 2}, {"P1234567X", 0}, {"P2      ", 1}};
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(PNTNID(FText(t)), c.want) << c.text;
  }
  Label name = nameOf("P1");
  int32_t rec = -5;
  // Kind 2 has no entry with this label, so REC keeps its value of -5; kind 1 finds record 2.
  NAMFND(name, 2, rec);
  EXPECT_EQ(rec, -5);
  NAMFND(name, 1, rec);
  EXPECT_EQ(rec, 2);

  struct Syn {
    const char* text;
    int32_t syn, chr, let;
  } syn[] = {{"A*", 0, -1, -1}, {"1A", 0, -1, 0}, {"A", -1, -1, -1}, {"A B", -1, -1, -1},
             {"!", 0, 0, 0},    {"z\\", 0, -1, -1}, {"", 0, 0, 0}};
  for (const Syn& s : syn) {
    std::string t = s.text;
    EXPECT_EQ((std::array{NAMSYN(FText(t)), NAMCHR(FText(t)), CHRLET(FText(t))}),
              (std::array{s.syn, s.chr, s.let}))
        << s.text;
  }
  std::array<int32_t, 3> buf = {1, 2, 3};
  // The first two words are set to blank and the third is left as is.
  BLKFIL(buf, 2);
  EXPECT_EQ(buf, (std::array{kBlank, kBlank, 3}));
}

TEST_F(Entities, NamesCarriedByEntriesOfTwoTypes) {
  gModCnt.word(kCntMaterials) = 1;
  gModCnt.word(kCntProperties) = 2;
  entry(4, 1, "STEEL", {1});
  entry(3, 2, "STEEL", {1});
  std::string steel = "STEEL";
  // Materials are found through type-4 entries and properties through type-3 entries, so one label
  // can name one of each.
  EXPECT_EQ(MATNID(FText(steel)), 1);
  EXPECT_EQ(PHYNID(FText(steel)), 2);
  std::string iron = "IRON";
  EXPECT_EQ(PHYNID(FText(iron)), 0);
}

TEST_F(Entities, LoadNamesAndSpecialLoads) {
  gModCnt.word(kCntLoads) = 3;
  entry(9, 1, "LOAD1", {5});     // names entity 5, special
  entry(-5, 5, "", {0, 0, 0, 0, 0, 0});
  entry(9, 2, "LOAD2", {6});     // entity 6 is not special
  entry(-5, 6, "", {0, 0, 0, 0, 0, 1});
  entry(9, 3, "LOAD3", {7});     // entity 7 has no type -5 entry
  // Load 1 names entity 5, whose type -5 entry has 0 as its sixth word, and is special. Load 2
  // names entity 6 with 1 there, and load 3 names an entity without such an entry; neither is
  // special.
  EXPECT_EQ((std::array{LODSPC(1), LODSPC(2), LODSPC(3)}), (std::array{-1, 0, 0}));
  EXPECT_EQ(NSPLOD(), 1);

  FixedText text(8, "XXXXXXXX");
  int32_t stat = -1;
  // LODNAM gives status 1 and a blank name for the special load 1, where LODNMS gives its name.
  LODNAM(1, text, stat);
  EXPECT_EQ(stat, 1);
  EXPECT_EQ(text.view(), "        ");
  LODNMS(1, text, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(text.view(), "LOAD1   ");
  LODNAM(2, text, stat);
  EXPECT_EQ(text.view(), "LOAD2   ");

  // A load without its type-9 entry: no earlier name, not special after a special one.
  gModCnt.word(kCntLoads) = 4;
  // Load 4 has no type-9 entry: it is not special and LODNAM blanks its name.
  EXPECT_EQ(LODSPC(1), -1);
  EXPECT_EQ(LODSPC(4), 0);
  LODNAM(4, text, stat);
  EXPECT_EQ(stat, 1);
  EXPECT_EQ(text.view(), "        ");
}

TEST_F(Entities, Kind42And46Texts) {
  gModCnt.word(kCntKind42) = 3;
  put(27, 1, {a4Word("G1"), kBlank, a4Word("G2"), kBlank, a4Word("G3"), kBlank});
  // The class words 3, 1 and 3 make entries 1 and 3 class 3 and entry 2 class 1.
  put(28, 1, {3, 0, 1, 0, 3, 0});
  // Entry 4 lies past the count of 3 and is in neither class.
  EXPECT_EQ((std::array{K42CP3(1), K42CP3(2), K42CP1(2), K42CP3(4)}), (std::array{-1, 0, -1, 0}));
  EXPECT_EQ(K42CL3(), 2);
  {
    // While the stub is in scope the command state reports grid mode. In that mode K42CL3 counts
    // none; the state returns when the stub goes out of scope.
    test::CommandStateStub command;
    command.grid(true);
    EXPECT_EQ(GRIDLG(), -1);
    EXPECT_EQ(K42CL3(), 0);
  }
  EXPECT_EQ(GRIDLG(), 0) << "without a command interpreter: the ordinary vocabulary";
  FixedText text(10);
  int32_t stat = -1;
  // K42CN3 gives a class-3 entry's name blank-padded to the text length. Entry 2, which is class
  // 1, gets status 1 and all blanks.
  K42CN3(3, text, stat);
  EXPECT_EQ((std::pair{stat, std::string(text.view())}), (std::pair{0, std::string("G3        ")}));
  K42CN3(2, text, stat);
  EXPECT_EQ((std::pair{stat, std::string(text.view())}), (std::pair{1, std::string(10, ' ')}));
  // K42NAM gives the name of any class.
  K42NAM(2, text, stat);
  EXPECT_EQ(text.trimmed(), "G2");

  gModCnt.word(kCntKind46) = 2;
  put(35, 1, {a4Word("R1"), kBlank, a4Word("R2"), kBlank});
  K46NAM(1, text, stat);
  // K46NAM gives status 1 for entry 1 and finds R2 for entry 2.
  EXPECT_EQ(stat, 1);
  K46NAM(2, text, stat);
  EXPECT_EQ((std::pair{stat, text.trimmed()}), (std::pair{0, std::string("R2")}));
}

TEST_F(Entities, StateWordsAndCatalogueTexts) {
  struct Case {
    int32_t state, code;
  } cases[] = {{1, 3}, {-1, 2}, {4, 4}, {-2, 1}, {0, 1}};
  for (const Case& c : cases) {
    gGfxDfs.state(0) = c.state;
    EXPECT_EQ(VWSCOD(), c.code) << c.state;
  }
  FixedText twenty(20, "X"), ten(10, "X");
  // CATX21 and CATX10 with index 0 blank the whole text.
  CATX21(twenty);
  EXPECT_EQ(twenty.view(), std::string(20, ' '));
  CATX10(0, ten);
  EXPECT_EQ(ten.view(), std::string(10, ' '));
  auto& slot = gIoMode.nameSlot(2);
  for (int32_t k = 0; k < IoMode::kNameSlotCodes; ++k) slot.codes[static_cast<size_t>(k)] = codeOf('N');
  slot.count = IoMode::kNameSlotCodes;
  CATX20(2, twenty);
  EXPECT_EQ(twenty.view(), std::string(20, 'N'));  // clipped to 20 codes
  // Slot 4 was never filled, so the text comes back blank.
  CATX20(4, twenty);
  EXPECT_EQ(twenty.view(), std::string(20, ' '));
  gIoMode.tenCodeLine(3).codes[0] = codeOf('T');
  gIoMode.tenCodeLine(3).count = 1;
  CATX10(3, ten);
  EXPECT_EQ(ten.trimmed(), "T");

  gIoUnit.journal1Enable = 1;
  // IOSWON is -1 only when the journal switch is 1; the switch is then reset to 0.
  EXPECT_EQ(IOSWON(), -1);
  gIoUnit.journal1Enable = 2;
  EXPECT_EQ(IOSWON(), 0);
  gIoUnit.journal1Enable = 0;
}

TEST_F(Entities, EntityLabelsForMessages) {
  put(5, 2, {a4Word("SURF"), a4Word("ACE2")});
  entry(4, 1, "M", {1});
  // The model hooks are installed so that messages can fetch entity labels.
  installModelDbHooks();
  gMsgArg.suppress() = 0;
  ::testing::internal::CaptureStdout();
  // Entity 2 of kind 3 takes its label from record 2 of array 5.
  MSGENT(-2025, 2, 3);
  EXPECT_EQ((std::array{MSGARG.value(1), MSGARG.value(2)}), (std::array{a4Word("SURF"), a4Word("ACE2")}));
  gMsgArg.count() = 0;
  MSGENT(-2025, 1, 10);  // a material: the label of its type-4 entry
  EXPECT_EQ((std::array{MSGARG.value(1), MSGARG.value(2)}), nameOf("M"));
  gMsgArg.count() = 0;
  MSGENT(-2025, 1, 11);  // no type-3 entry: blank
  // The second argument is posted as an integer.
  EXPECT_EQ((std::array{MSGARG.value(1), MSGARG.value(2)}), (std::array{kBlank, kBlank}));
  EXPECT_EQ(MSGARG.type(2), MsgArg::kInteger);
  gMsgArg.count() = 0;
  MSGENT(-2025, 15, 8);  // a node: its number as one real value
  EXPECT_EQ(MSGARG.count(), 1);
  EXPECT_EQ(MSGARG.value(1), 0x41700000);  // 15.0
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace kvr
