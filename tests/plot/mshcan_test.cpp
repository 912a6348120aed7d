// SPDX-License-Identifier: MIT
// The mesh cancel and the set deletion on a small model: three lines, two surfaces, two
// bodies, sets 2 and 3 with their names, chain heads and member blocks, and a display
// selection list.
#include "command/mshcan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../command/dsllist.h"
#include "command/own/dslupd.h"
#include "command/seqnxt.h"
#include "command/synsta.h"
#include "modeldb/dbhead.h"
#include "modeldb/entrec.h"
#include "modeldb/geosta.h"
#include "modeldb/own/dbhead.h"
#include "modeldb/own/geosta.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/modcon.h"
#include "modeldb/own/seqtab.h"
#include "modeldb/seqtab.h"
#include "modeldb/setrec.h"
#include "plot/pltdev.h"
#include "runtime/chrset.h"
#include "runtime/cmdstate.h"
#include "runtime/codtxt.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/console.h"
#include "runtime/own/displaystate.h"

namespace kvr {
namespace {

using test::Entries;
using test::gWriterLines;
using test::kBlankWord;
using test::kMarkerWord;
using test::Lines;
using test::WriterLine;
using MeshWords = std::vector<int32_t>;

// Every test starts from the mesh run opened in SetUp, with highest node 40 and element 35 above
// the saved 10 and 20, and stamp 7 above the saved 5.
class MeshCancel : public test::DisplayListFixture {
 protected:
  void SetUp() override {
    DisplayListFixture::SetUp();
    gConsole.outputMode = kOutputConsole;  // the object kind chooses the unit's writer
    gCommandEcho = 1;
    gDbHead.format = kFormatCurrent;

    gModCnt.word(kCntLines) = 3;
    line(1, 3, 6);
    line(2, 9, 6);
    line(3, 3, 5);
    gModCnt.word(kCntSurfaces) = 2;
    // Only surface 1, whose word 13 is 1, loses its words 7 and 8 in the cancel.
    put(6, 1, {0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 1, 0});
    put(6, 2, {0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0});
    gModCnt.word(kCntBodies) = 2;
    // Only body 1 loses its words 9 and 10; body 2, with word 11 set to -1, keeps them.
    put(8, 1, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0});
    put(8, 2, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, -1, 0, 0, 0, 0});

    // Sets 2 and 3; set 3 ("BIN1") chains blocks 7 and 9; the free chain starts at 4.
    gModCnt.word(kCntSets) = 3;
    // Blocks 1 to 9 are in use, so a chain link or head above 9 is outside the blocks.
    gModCnt.word(kCntSetBlockTop) = 9;
    name(1, "", kBlankWord);
    name(2, "SET2", kBlankWord);
    name(3, "BIN1", kBlankWord);
    set(1, 4);
    set(2, 1);
    set(3, 7);
    // Each block is first given link 0 and then 7 is linked to 9, so set 3's chain is 7, 9.
    for (int32_t b = 1; b <= 9; ++b) block(b, 0);
    block(7, 9);
    // The current BINSET names BIN1, which the cancel matches against the set names to find set 3.
    gGeoSta.word(kGeoBinset) = a4Word("BIN1");
    gGeoSta.word(kGeoBinset + 1) = kBlankWord;

    // The entries with negative first words, -9 and -5, are the ones the cancel removes.
    setList({{3, 1, 1, 0}, {-9, 1, 2, 0}, {-5, 1, 3, 0}, {4, 1, 4, 0}});
    gModCnt.word(kCntMeshOpen) = 1;
    gModCnt.word(kCntHighestNode) = 40;
    gModCnt.word(kCntHighestElement) = 35;
    gModCnt.word(kCntSavedNodes) = 10;
    gModCnt.word(kCntSavedElements) = 20;
    gModCnt.word(kCntMeshStamp) = 7;
    gModCnt.word(kCntSavedMeshStamp) = 5;
    gModCnt.word(kCntMeshState) = 9;
  }
  // The tests change gGeoSta and gVwDflt, so both are reset here before the base teardown.
  void TearDown() override {
    gGeoSta = {};
    gVwDflt = {};
    DisplayListFixture::TearDown();
  }

  // Records are addressed by array number and id; get reads back the first n words.
  static void put(int32_t array, int32_t id, MeshWords w) { RECIO(RecordIo::Write, ArrayNo{array}, id, w); }
  static MeshWords get(int32_t array, int32_t id, size_t n) {
    MeshWords w(n);
    RECIO(RecordIo::Read, ArrayNo{array}, id, w);
    return w;
  }
  // Line ID of TYPE, its division stamped STAMP (word 13), words 8 and 9 set.
  static void line(int32_t id, int32_t type, int32_t stamp) {
    MeshWords w(16, 0);
    // Word numbers are 1-based, hence the -1; type 3 is stored as 300.
    w[7 - 1] = type * 100;
    w[8 - 1] = 11;
    w[9 - 1] = 12;
    w[13 - 1] = stamp;
    put(4, id, w);
  }
  static void name(int32_t id, std::string_view first, int32_t second) {
    // An empty first word is stored as kBlankWord; any other name is packed by a4Word.
    put(number(kArrSetNames), id, {first.empty() ? kBlankWord : a4Word(first), second});
  }
  // Word 1 of a set record is the head of its block chain.
  static void set(int32_t id, int32_t head) { put(number(kArrSets), id, {head, 1, 0, 0}); }
  // A block is 63 words: word 1 is 1, word 2 is its own number, and word 63 links to the next
  // block, with 0 ending the chain.
  static void block(int32_t b, int32_t next) {
    MeshWords w(63, 0);
    w[0] = 1;
    w[1] = b;
    w[63 - 1] = next;
    put(number(kArrMemberBlocks), b, w);
  }
  static int32_t link(int32_t b) { return get(number(kArrMemberBlocks), b, 63)[63 - 1]; }
  static int32_t head(int32_t id) { return get(number(kArrSets), id, 4)[0]; }
  static MeshWords setName(int32_t id) { return get(number(kArrSetNames), id, 2); }
};

TEST_F(MeshCancel, CancelsTheRunAndEmptiesTheBinset) {
  MSHCAN();
  // The host line reports the saved counts 10 and 20 that the highest node and element are reset
  // to.
  EXPECT_EQ(hostLines(), Lines{"W0133:Mesh cancelled above NN= 10 and NE= 20"});
  EXPECT_EQ(messages(), (Lines{"  *** MESH CANCELLED ***",
                               " M0084: BIN1     (the current BINSET) has been emptied"}));
  ASSERT_GE(gWriterLines.size(), 2u);
  EXPECT_EQ(gWriterLines[1], (WriterLine{LineWriter::WRTLN1, " *** MESH CANCELLED ***"}));
  EXPECT_EQ(journal1(), Lines{"  * W0133:Mesh cancelled above NN= 10 and NE= 20"});
  EXPECT_EQ(journal2(), Lines{"  * W0133:Mesh cancelled above NN= 10 and NE= 20"});

  EXPECT_EQ(list(), (Entries{{3, 1, 1, 0}, {4, 1, 4, 0}}));
  // Deleting set 3 puts the marker in its name, and the deletion count rises to 1.
  EXPECT_EQ(setName(3), (MeshWords{kMarkerWord, kBlankWord}));
  EXPECT_EQ(setName(2), (MeshWords{a4Word("SET2"), kBlankWord}));
  EXPECT_EQ(MODCNT.word(kCntDelSets), 1);
  // Set 1's head is the free chain, and the freed chain 7, 9 is placed in front of the old head 4.
  EXPECT_EQ(head(1), 7);

  EXPECT_EQ(MODCNT.word(kCntHighestNode), 10);
  EXPECT_EQ(MODCNT.word(kCntHighestElement), 20);
  EXPECT_EQ(MODCNT.word(kCntMeshStamp), 5);
  EXPECT_EQ(MODCNT.word(kCntMeshOpen), 0);
  EXPECT_EQ(MODCNT.word(kCntMeshState), 0);
  EXPECT_EQ(gGfxDfs.state(kWindow), 1);

  EXPECT_EQ(get(4, 1, 16)[7], 0);  // type 3 divided after the stamp: words 8 and 9 cleared
  EXPECT_EQ(get(4, 1, 16)[8], 0);
  EXPECT_EQ(get(4, 2, 16)[7], 11);  // type 9 kept
  EXPECT_EQ(get(4, 2, 16)[8], 12);
  EXPECT_EQ(get(4, 3, 16)[7], 11);  // stamp 5 kept
  EXPECT_EQ(get(4, 3, 16)[8], 12);
  EXPECT_EQ(get(6, 1, 14), (MeshWords{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(get(6, 2, 14), (MeshWords{0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(get(8, 1, 15), (MeshWords{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(get(8, 2, 15), (MeshWords{0, 0, 0, 0, 0, 0, 0, 0, 4, 4, -1, 0, 0, 0, 0}));
}

// With the mesh run closed, MSHCAN writes nothing and leaves the counts, the list, the lines and
// the window state as they were.
TEST_F(MeshCancel, AClosedRunChangesNothing) {
  gModCnt.word(kCntMeshOpen) = 0;
  const ModCnt before = MODCNT;
  MSHCAN();
  EXPECT_EQ(MODCNT.words, before.words);
  EXPECT_EQ(messages(), Lines{});
  EXPECT_EQ(gWriterLines, std::vector<WriterLine>{});
  EXPECT_EQ(gDslSta.count, 4);
  EXPECT_EQ(get(4, 1, 16)[7], 11);
  EXPECT_EQ(gGfxDfs.state(kWindow), 0);
}

TEST_F(MeshCancel, NoElementsAboveTheSavedCountResetsTheWordsOnly) {
  gModCnt.word(kCntSavedElements) = 35;
  MSHCAN();
  EXPECT_EQ(messages(), Lines{});
  EXPECT_EQ(gWriterLines, std::vector<WriterLine>{});
  EXPECT_EQ(gDslSta.count, 4);
  EXPECT_EQ(setName(3), (MeshWords{a4Word("BIN1"), kBlankWord}));
  EXPECT_EQ(MODCNT.word(kCntDelSets), 0);
  EXPECT_EQ(MODCNT.word(kCntHighestNode), 10);
  EXPECT_EQ(MODCNT.word(kCntHighestElement), 35);
  EXPECT_EQ(MODCNT.word(kCntMeshStamp), 5);
  EXPECT_EQ(MODCNT.word(kCntMeshOpen), 0);
  EXPECT_EQ(MODCNT.word(kCntMeshState), 0);
  EXPECT_EQ(gGfxDfs.state(kWindow), 1);
  EXPECT_EQ(get(4, 1, 16)[7], 0);
  EXPECT_EQ(get(6, 1, 14)[6], 0);
}

TEST_F(MeshCancel, ABinsetThatNoSetBearsEmptiesNothing) {
  struct Case {
    int32_t first, second;
  };
  const Case cases[] = {{kBlankWord, a4Word("BIN1")},  // blank: the second word is not read
                        {a4Word("BIN2"), kBlankWord},
                        {kMarkerWord, kBlankWord}};  // the name of a deleted set
  // Set 2 now carries the marker name, so a marker BINSET has a stored name to compare against,
  // yet nothing is emptied.
  put(number(kArrSetNames), 2, {kMarkerWord, kBlankWord});
  for (const Case& c : cases) {
    // Each MSHCAN closes the run and lowers the highest element, so both are set again before each
    // case.
    gModCnt.word(kCntMeshOpen) = 1;
    gModCnt.word(kCntHighestElement) = 35;
    gGeoSta.word(kGeoBinset) = c.first;
    gGeoSta.word(kGeoBinset + 1) = c.second;
    MSHCAN();
    EXPECT_EQ(setName(3), (MeshWords{a4Word("BIN1"), kBlankWord}));
    EXPECT_EQ(MODCNT.word(kCntDelSets), 0);
    EXPECT_EQ(head(1), 4);
  }
  EXPECT_EQ(messages(), (Lines{"  *** MESH CANCELLED ***", "  *** MESH CANCELLED ***",
                               "  *** MESH CANCELLED ***"}));
}

// Only a first word of kBlankWord counts as blank; 0 counts as nonblank.
TEST_F(MeshCancel, NonblkLooksAtTheFirstWordOnly) {
  EXPECT_FALSE(NONBLK(std::array<int32_t, 2>{kBlankWord, a4Word("X")}));
  EXPECT_TRUE(NONBLK(std::array<int32_t, 2>{a4Word("X"), kBlankWord}));
  EXPECT_TRUE(NONBLK(std::array<int32_t, 2>{0, kBlankWord}));
}

class SetDeletion : public MeshCancel {};

TEST_F(SetDeletion, RemovesTheDisplayEntryAndFreesTheChain) {
  gDspSl2.count = 3;
  for (int32_t j = 1; j <= 3; ++j) {
    // Entry 2 names set 3; the others name sets 11 and 13.
    gDspSl2.setNumber(j) = j == 2 ? 3 : 10 + j;
    gDspSl2.memberCount(j) = 20 + j;
    gDspSl2.typeWord(j) = 30 + j;
    gDspSl2.blockWord(j) = 40 + j;
  }
  // Entry 3 moves down into slot 2 with all four words. Block 9, the chain's end, is linked to the
  // old free head 4, and the free head becomes 7. Neither the set count nor the deletion count
  // changes.
  SETDEL(3);
  EXPECT_EQ(DSPSL2.count, 2);
  EXPECT_EQ(DSPSL2.setNumber(2), 13);
  EXPECT_EQ(DSPSL2.memberCount(2), 23);
  EXPECT_EQ(DSPSL2.typeWord(2), 33);
  EXPECT_EQ(DSPSL2.blockWord(2), 43);
  EXPECT_EQ(DSPSL2.setNumber(1), 11);
  EXPECT_EQ(link(7), 9);
  EXPECT_EQ(link(9), 4);
  EXPECT_EQ(head(1), 7);
  EXPECT_EQ(head(3), 7);  // the set's own head word stays
  EXPECT_EQ(setName(3), (MeshWords{kMarkerWord, kBlankWord}));
  EXPECT_EQ(MODCNT.word(kCntSets), 3);
  EXPECT_EQ(MODCNT.word(kCntDelSets), 0);

  // A second deletion changes nothing.
  gDspSl2.setNumber(1) = 3;
  SETDEL(3);
  EXPECT_EQ(DSPSL2.count, 2);
  EXPECT_EQ(link(9), 4);
  EXPECT_EQ(head(1), 7);
}

TEST_F(SetDeletion, ADamagedChainOrNoChainFreesNoBlock) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> links;
    int32_t setHead;
  };
  const Case cases[] = {
      {{{7, 9}, {9, 7}}, 7},  // a cycle
      {{{7, 12}}, 7},         // leaves the blocks in use
      {{}, 0},                // no chain
      {{}, -3},
      {{}, 10},  // a head beyond the blocks in use
  };
  // In every case the name still becomes the marker, but the free head stays 4 and no block is
  // linked to it.
  for (const Case& c : cases) {
    for (int32_t b = 1; b <= 9; ++b) block(b, 0);
    for (auto [b, next] : c.links) block(b, next);
    set(3, c.setHead);
    name(3, "BIN1", kBlankWord);
    SETDEL(3);
    EXPECT_EQ(setName(3), (MeshWords{kMarkerWord, kBlankWord})) << c.setHead;
    EXPECT_EQ(head(1), 4) << c.setHead;
    for (int32_t b = 1; b <= 9; ++b) EXPECT_NE(link(b), 4) << c.setHead << " block " << b;
  }
}

TEST_F(SetDeletion, AnOldFormatHeadHoldsTheBlockInItsLowBits) {
  gDbHead.format = 9031;
  set(3, -4103);  // 4103 = 0x1007
  // Block 7 is taken from the head's low bits, so the chain 7, 9 is freed as in the fixture.
  SETDEL(3);
  EXPECT_EQ(head(1), 7);
  EXPECT_EQ(link(9), 4);
  gDbHead.format = 9033;  // a later format holds the number itself: -4103 is no block
  set(2, -4103);
  SETDEL(2);
  EXPECT_EQ(head(1), 7);
  EXPECT_EQ(setName(2), (MeshWords{kMarkerWord, kBlankWord}));
}

TEST_F(SetDeletion, SetsOutsideTheListChangeNothing) {
  // Set 1 and the numbers 0, -2 and 4 change neither the free head nor any name.
  for (int32_t s : {1, 0, -2, 4}) SETDEL(s);
  EXPECT_EQ(head(1), 4);
  EXPECT_EQ(setName(1), (MeshWords{kBlankWord, kBlankWord}));
  EXPECT_EQ(setName(3), (MeshWords{a4Word("BIN1"), kBlankWord}));
}

TEST_F(SetDeletion, GivesTheNumberBackToTheSetSequence) {
  CHRSET();  // the number of the name is read by the lexer
  const std::string_view table = " 0123456789-+=*/(),.ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
  // Fills kModCharacters code words in table order, so the table must be at least that long.
  for (int32_t e = 1; e <= kModCharacters; ++e) {
    gModCon.word(kModFirstCode + e - 1) = codeOf(table[static_cast<size_t>(e - 1)]);
  }
  ASSERT_EQ(MODCON.word(kModDeletedMarker), kMarkerWord);
  int32_t slot = 0;
  // CODMAP gives the sequence slot whose counters the deletion updates.
  CODMAP(1, 15, slot);
  ASSERT_GT(slot, 0);
  gVwDflt.word(kSeqForm) = 0;
  gVwDflt.word(kSeqAlphaBefore + slot) = 3925;  // "SE"
  gVwDflt.word(kSeqNumberBefore + slot) = 300;
  name(3, "SE5", kBlankWord);
  SETDEL(3);
  // The number 5 taken from "SE5" becomes the next number the set sequence gives out.
  EXPECT_EQ(seqNext(slot), 5);
}

}  // namespace
}  // namespace kvr
