// SPDX-License-Identifier: MIT
// The display selection list in its modes, the drawing-item flags and the object mark
// bits, on entries kept in the attribute list of the full model registry.
#include "command/dslupd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "command/own/dslupd.h"
#include "dsllist.h"
#include "modeldb/entrec.h"
#include "modeldb/install.h"
#include "modeldb/own/modcnt.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltpar.h"
#include "plot/pltpar.h"
#include "runtime/msgarg.h"
#include "runtime/own/displaystate.h"

namespace kvr {
namespace {

using test::Entries;
using test::Entry;
using test::gWriterLines;
using test::Lines;

// Each test starts with an empty list, every drawing-item flag at 1, window 3 and group 1, so
// after a call a flag of 2 shows a mark and 0 shows a clear.
class DisplayList : public test::DisplayListFixture {};

// The call takes mode, code, id, kind and value, while an entry holds code, kind, id and value:
// mode 1 with (2, 5, 1, 7) adds {2, 1, 5, 7} as entry 1 and returns 0.
TEST_F(DisplayList, AddsAnEntryThenChangesOnlyItsValue) {
  EXPECT_EQ(call(1, 2, 5, 1, 7), 0);
  std::array<int32_t, 2> label{};
  int32_t id = 1;
  int32_t count = 0;
  // Reads back record 1 of attribute -4 to check the label and the four words the list writes for
  // each entry.
  ATTFND(AttributeMode::Read, label, -4, id, count);
  EXPECT_EQ(label, (std::array<int32_t, 2>{a4Word("*DSL"), test::kBlankWord}));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(list(), (Entries{{2, 1, 5, 7}}));
  EXPECT_EQ(gDslSta.count, 1);
  EXPECT_EQ(gDslSta.current, 1);
  EXPECT_EQ(gDslSta.changed, 0);

  // Flags go back to 1 before each later call so that only that call's marks read 2.
  presetFlags();
  EXPECT_EQ(call(1, 2, 5, 1, 9), 0);
  EXPECT_EQ(list(), (Entries{{2, 1, 5, 9}}));
  // A second call for the same code, kind and id only rewrites the value. Changed turns to -1 and
  // item 32, the item of entry 1, is marked; entry i maps to item 31 + i throughout these tests.
  EXPECT_EQ(gDslSta.changed, -1);
  EXPECT_EQ(item(32), 2);
  EXPECT_EQ(gDslSta.count, 1);

  // The same value again: the entry's item is marked, nothing else changes.
  gDslSta.changed = 0;
  presetFlags();
  call(1, 2, 5, 1, 9);
  EXPECT_EQ(item(32), 2);
  EXPECT_EQ(gDslSta.changed, 0);
}

// An entry with id -1 stands for every id of its code, so adding id 5 with the same value 9 leaves
// the list, the changed flag and item 32 untouched.
TEST_F(DisplayList, AnEntryForEveryIdWithTheValueDecides) {
  setList({{2, 1, -1, 9}});
  call(1, 2, 5, 1, 9);
  EXPECT_EQ(list(), (Entries{{2, 1, -1, 9}}));
  EXPECT_EQ(gDslSta.changed, 0);
  EXPECT_EQ(item(32), 1);

  // An id of -1 with the value of an entry of the code takes that entry's place.
  setList({{2, 3, 4, 9}, {5, 1, 1, 0}});
  gDslSta.count = 2;
  // Entry {2, 3, 4, 9} has code 2 and value 9, so it is overwritten in place by {2, 1, -1, 9};
  // current points at it, and item 33, entry 2's item, is expected to be marked.
  call(1, 2, -1, 1, 9);
  EXPECT_EQ(list(), (Entries{{2, 1, -1, 9}, {5, 1, 1, 0}}));
  EXPECT_EQ(gDslSta.current, 1);
  EXPECT_EQ(gDslSta.changed, 1);
  EXPECT_EQ(item(33), 2);
}

// Modes -11 to 7 are each run from the same start: every one marks item 2, and all but mode 4 zero
// item 25, the picture and the validity words chosen by the selectors.
TEST_F(DisplayList, EveryCallMarksItemTwoAndAllButCompactionVoidThePicture) {
  for (int32_t p = -11; p <= 7; ++p) {
    gDslSta = {};
    presetFlags();
    // Selectors are 1-based places in the validity array: 1, 2, 8 and 10 pick the first, second,
    // eighth and tenth words, the only ones expected to change.
    gDspSta.validitySelectors = {1, 2, 8, 10};
    gDspSta.validity.fill(5);
    gDspSta.picture = 5;
    call(p, 0, 1, 1, 0);
    EXPECT_EQ(item(2), 2) << p;
    // 5 is the preset value, so for mode 4 nothing is voided.
    const int32_t voided = p == 4 ? 5 : 0;
    EXPECT_EQ(item(25), p == 4 ? 1 : 0) << p;
    EXPECT_EQ(DSPSTA.validity, (std::array<int32_t, 10>{voided, voided, 5, 5, 5, 5, 5, voided, 5, voided})) << p;
    EXPECT_EQ(DSPSTA.picture, voided) << p;
  }
  // A mode outside -10..4 does nothing more.
  setList({{5, 1, 1, 0}, {-99, 1, 2, 0}});
  presetFlags();
  call(7, 0, 1, 1, 0);
  EXPECT_EQ(list(), (Entries{{5, 1, 1, 0}, {-99, 1, 2, 0}}));
  EXPECT_EQ(gDslSta.changed, 0);
  EXPECT_EQ(item(32), 1);
  EXPECT_EQ(item(33), 1);
}

// Code 3 matches 3, 103 and 203 but not 4, and code -9 matches -9 and -109 but not 91; with id -1
// and kind 19, every matched entry of kind 1 goes in one call.
TEST_F(DisplayList, RemovalByMatchFollowsTheCodeFilter) {
  setList({{3, 1, 1, 0}, {103, 1, 2, 0}, {203, 1, 3, 0}, {4, 1, 4, 0}, {-9, 1, 5, 0},
           {-109, 1, 6, 0}, {91, 1, 7, 0}});
  EXPECT_EQ(call(2, 3, -1, 19, 0), 0);
  EXPECT_EQ(list(), (Entries{{4, 1, 4, 0}, {-9, 1, 5, 0}, {-109, 1, 6, 0}, {91, 1, 7, 0}}));
  EXPECT_EQ(call(2, -9, -1, 19, 0), 0);
  EXPECT_EQ(list(), (Entries{{4, 1, 4, 0}, {91, 1, 7, 0}}));
  EXPECT_EQ(gDslSta.changed, 1);
  EXPECT_EQ(gDslSta.current, 1);
  // Items of the removed places were marked: 38 for the seventh entry on down.
  EXPECT_EQ(item(38), 2);
}

TEST_F(DisplayList, RemovalByMatchWithCodeAndIdStopsAtTheFirstMatch) {
  setList({{5, 1, 4, 0}, {5, 2, 4, 0}, {5, 1, 4, 1}, {5, 42, 4, 0}});
  // Kind 42 is matched only by 42; the scan ends at the first match from the top.
  call(2, 5, 4, 19, 0);
  // Entries are searched from the last one: entry 4 of kind 42 is passed over and entry 3, {5, 1,
  // 4, 1}, is removed, while entries 1 and 2 with the same code and id stay.
  EXPECT_EQ(list(), (Entries{{5, 1, 4, 0}, {5, 2, 4, 0}, {5, 42, 4, 0}}));
  call(2, 5, 4, 42, 0);
  EXPECT_EQ(list(), (Entries{{5, 1, 4, 0}, {5, 2, 4, 0}}));
  // Code 0 goes on downward.
  call(2, 0, 4, 19, 0);
  // Code 0 removes both remaining id-4 entries, kinds 1 and 2, leaving the list empty.
  EXPECT_EQ(list(), Entries{});
}

// A removal that finds no entry returns 100 when the named point exists; for code 2 it also sends
// the W0323 warning with the point's name, for code 4 it sends nothing.
TEST_F(DisplayList, RemovingNothingNamesAnExistingEntity) {
  installModelDbHooks();
  // With five points, point 5 exists and point 6 does not.
  gModCnt.word(kCntPoints) = 5;
  std::array<int32_t, 2> name = {a4Word("P5"), test::kBlankWord};
  int32_t stat = 0;
  // Stores "P5" as the name of point 5 in array 1, which the warning prints.
  ARRIO(RecordIo::Write, ArrayNo{1}, 5, 1, -1, name, {}, stat);
  setList({{2, 1, 4, 0}});
  EXPECT_EQ(call(2, 2, 5, 1, 0), 100);
  EXPECT_EQ(hostLines(), (Lines{"W0323:  P5       is not an independent part of the display",
                                "so it cannot be removed from it."}));
  gWriterLines.clear();
  EXPECT_EQ(call(2, 4, 5, 1, 0), 100);
  EXPECT_EQ(call(2, 2, 6, 1, 0), 0);  // point 6 does not exist
  EXPECT_EQ(hostLines(), Lines{});
  EXPECT_EQ(list(), (Entries{{2, 1, 4, 0}}));
}

// Adding entries of code -22 sets the code22 flag. Marking and removal mark item 24 while it is
// set, and the first removal of a -22 entry clears it even though the id-4 entry remains.
TEST_F(DisplayList, TheCode22FlagWaitsForItem24) {
  call(1, -22, 3, 1, 0);
  call(1, -22, 4, 1, 0);
  EXPECT_EQ(gDslSta.code22, 1);
  presetFlags();
  call(3, -22, -1, 19, 0);
  EXPECT_EQ(item(24), 2);
  EXPECT_EQ(gDslSta.code22, 1);
  presetFlags();
  call(2, -22, 3, 19, 0);
  EXPECT_EQ(item(24), 2);
  EXPECT_EQ(gDslSta.code22, 0);
  presetFlags();
  call(2, -22, 4, 19, 0);  // the flag is gone: item 24 is marked once
  EXPECT_EQ(item(24), 1);
  EXPECT_EQ(gDslSta.count, 0);
}

// setList leaves code22 at 0, so marking id 3 does not mark item 24; code -22 also matches -122,
// so both entries' items, 32 and 33, are marked and changed becomes 1.
TEST_F(DisplayList, MarkingWithCodeAndIdStopsAtTheLastMatch) {
  setList({{-22, 1, 3, 0}, {-122, 1, 3, 0}});
  call(3, -22, 3, 19, 0);
  EXPECT_EQ(item(24), 1);
  EXPECT_EQ(gDslSta.changed, 1);
  EXPECT_EQ(item(32), 2);
  EXPECT_EQ(item(33), 2);
  presetFlags();
  // With id -1, item 24 is marked although code22 is still 0.
  call(3, -22, -1, 19, 0);
  EXPECT_EQ(item(24), 2);

  // No match with the changed flag at 0 marks nothing but item 2.
  gDslSta.changed = 0;
  presetFlags();
  // Code 7 matches no entry.
  call(3, 7, -1, 19, 0);
  EXPECT_EQ(item(2), 2);
  EXPECT_EQ(item(32), 1);
  EXPECT_EQ(gDslSta.changed, 0);
}

// Mode 4 drops the entries of code -99 and closes the gaps in order. Current and code22 keep their
// values, and item 25 is not cleared as every other mode clears it.
TEST_F(DisplayList, CompactionRemovesDeletedEntriesInOrder) {
  setList({{5, 1, 1, 0}, {-99, 1, 2, 0}, {-99, 1, 3, 0}, {7, 1, 4, 0}, {-99, 1, 5, 0}});
  gDslSta.code22 = 1;
  gDslSta.current = 4;
  call(4, 0, 0, 0, 0);
  EXPECT_EQ(list(), (Entries{{5, 1, 1, 0}, {7, 1, 4, 0}}));
  EXPECT_EQ(gDslSta.changed, 1);
  EXPECT_EQ(gDslSta.current, 4);
  EXPECT_EQ(gDslSta.code22, 1);
  EXPECT_EQ(item(25), 1);
  EXPECT_EQ(item(24), 2);
  // Items of all five old places, 32 to 36, are marked; item 37 lies past the old list and stays
  // 1.
  for (int32_t k = 32; k <= 36; ++k) EXPECT_EQ(item(k), 2) << k;
  EXPECT_EQ(item(37), 1);
}

// Each negative mode removes the entries its own rule picks, given here by the ids of the removed
// entries; mode -8 depends on the code argument, picking ids 3 and 13 with code 0 and only id 11
// with code 7.
TEST_F(DisplayList, RemovalModesTakeTheirRule) {
  const Entries all = {{45, 1, 1, 0},  {44, 1, 2, 0}, {13, 42, 3, 0}, {42, 1, 4, 0},
                       {29, 1, 5, 0},  {8, 1, 6, 0},  {3, 1, 7, 0},   {2, 1, 8, 0},
                       {-5, 1, 9, 0},  {7, 1, 10, 0}, {7, 46, 11, 0}, {13, 1, 12, 0},
                       {41, 20, 13, 0}};
  struct Case {
    int32_t p;
    int32_t d;
    std::vector<int32_t> removedIds;
  };
  const Case cases[] = {
      {-10, 0, {1}}, {-9, 0, {2}},  {-8, 0, {3, 13}}, {-8, 7, {11}}, {-7, 0, {4}},
      {-6, 0, {5}},  {-5, 0, {6}},  {-4, 0, {7}},     {-3, 0, {8}},  {-2, 0, {9}},
      {-1, 0, {1, 2, 10, 12, 13}},
  };
  for (const Case& c : cases) {
    setList(all);
    // markState starts at 7 so the value each mode leaves shows: 2 after modes -4 and -3, 0 after
    // the others.
    gDslSta.markState = 7;
    call(c.p, c.d, 0, 0, 0);
    Entries kept;
    // Survivors are expected in their original order.
    for (const Entry& e : all) {
      if (std::find(c.removedIds.begin(), c.removedIds.end(), e[2]) == c.removedIds.end()) {
        kept.push_back(e);
      }
    }
    EXPECT_EQ(list(), kept) << c.p << " " << c.d;
    EXPECT_EQ(gDslSta.markState, c.p == -4 || c.p == -3 ? 2 : 0) << c.p;
  }
}

// Bits set for object 1 under selectors 1, 4, 8 and 9 are cleared as the marked entries are
// removed.
TEST_F(DisplayList, RemovingMarkedEntriesClearsTheirMarkBits) {
  int32_t status = 0;
  for (int32_t s : {1, 4, 8, 9}) MRKPUT(1, s, 1, status);
  setList({{2, 1, 1, 0}, {3, 1, 2, 0}});
  call(-3, 0, 0, 0, 0);
  int32_t stat = 0;
  std::array<int32_t, 1> word{};
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 1, -1, word, {}, stat);
  // After mode -3 only 16 + 32 of the four bits remain; mode -4 then clears those and leaves the
  // list empty.
  EXPECT_EQ(word[0], 16 + 32);
  call(-4, 0, 0, 0, 0);
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 1, -1, word, {}, stat);
  EXPECT_EQ(word[0], 0);
  EXPECT_EQ(list(), Entries{});
}

// Mode 0 discards the whole list and writes the one new entry. It clears code22, marks item 24 and
// the old places' items, and empties the object-marks array.
TEST_F(DisplayList, ANewListReplacesOrRetypesTheOldOne) {
  int32_t status = 0;
  MRKPUT(3, 1, 1, status);
  setList({{5, 1, 1, 0}, {6, 1, 2, 0}});
  gDslSta.code22 = 1;
  call(0, 9, 4, 2, 3);
  EXPECT_EQ(list(), (Entries{{9, 2, 4, 3}}));
  EXPECT_EQ(gDslSta.changed, 1);
  EXPECT_EQ(gDslSta.code22, 0);
  EXPECT_EQ(item(24), 2);
  EXPECT_EQ(item(33), 2);
  EXPECT_EQ(REGHED.ARRLEN(kArrObjectMarks), 0);

  // Re-typed: code 29 kept for 8, code 8 dropped, kind 5 dropped; the rebuild stops after
  // the first entry for every id.
  setList({{29, 1, 1, 0}, {8, 1, 2, 0}, {3, 5, 3, 0}, {3, 7, -1, 0}, {3, 1, 9, 0}});
  // Id -2 with mode 0 re-types the old entries under code 8 and value 6 instead of adding one.
  call(0, 8, -2, 0, 6);
  EXPECT_EQ(list(), (Entries{{8, 1, 1, 6}, {8, 7, -1, 6}}));
  EXPECT_EQ(gDslSta.current, 1);
}

// Mode 1 with id -2 appends copies of the earlier entries under code 50 and value 9, and current
// points at the first copy, entry 6.
TEST_F(DisplayList, ARetypeCopiesTheEntriesUnderTheNewCode) {
  setList({{3, 1, 5, 0}, {2, 8, 7, 0}, {3, 65, 1, 0}, {3, 2, 6, 0}, {50, 2, 6, 9}});
  call(1, 50, -2, 1, 9);
  // Kind 8 is passed over, kind 65 is stored as 42, and (50, 2, 6, 9) is there already.
  EXPECT_EQ(list(), (Entries{{3, 1, 5, 0}, {2, 8, 7, 0}, {3, 65, 1, 0}, {3, 2, 6, 0},
                             {50, 2, 6, 9}, {50, 1, 5, 9}, {50, 42, 1, 9}}));
  EXPECT_EQ(gDslSta.current, 6);

  // An entry for every id replaces the copies made before it.
  setList({{3, 1, 5, 0}, {3, 2, -1, 0}, {3, 3, 4, 0}});
  // Only {4, 2, -1, 9} is appended: the copy of {3, 1, 5, 0} is replaced and {3, 3, 4, 0} after
  // the for-every-id entry is not copied, so current is 4.
  call(1, 4, -2, 1, 9);
  EXPECT_EQ(list(), (Entries{{3, 1, 5, 0}, {3, 2, -1, 0}, {3, 3, 4, 0}, {4, 2, -1, 9}}));
  EXPECT_EQ(gDslSta.current, 4);
}

// The list holds at most 68 entries. A 69th is refused, W1640 is sent to the host and written to
// both journals, and count stays 68.
TEST_F(DisplayList, ASixtyNinthEntryIsRefused) {
  Entries full;
  for (int32_t i = 1; i <= 68; ++i) full.push_back({5, 1, i, 0});
  setList(full);
  call(1, 5, 69, 1, 0);
  EXPECT_EQ(gDslSta.count, 68);
  EXPECT_EQ(hostLines(), Lines{"W1640: Display list full"});
  EXPECT_EQ(journal1(), Lines{"  * W1640: Display list full"});
  EXPECT_EQ(journal2(), Lines{"  * W1640: Display list full"});

  // A re-type whose first entry is for every id: its copy would be entry 69.
  full[0] = {5, 1, -1, 0};
  setList(full);
  gWriterLines.clear();
  presetFlags();
  // The re-type would first copy {5, 1, -1, 0} as {6, 1, -1, 0}, entry 69, so it is refused and no
  // entry is written.
  call(1, 6, -2, 1, 0);
  EXPECT_EQ(gDslSta.count, 68);
  EXPECT_EQ(hostLines(), Lines{"W1640: Display list full"});
  int32_t id = 69;
  int32_t count = -1;
  std::array<int32_t, 2> label{};
  ATTFND(AttributeMode::Read, label, -4, id, count);
  EXPECT_EQ(count, 0) << "no entry 69 was written";
  EXPECT_EQ(list(), full);
}

// With plot-capability word 8 at 1, clearing a set flag sends 10000 + 100 × window + item: item 25
// is held in window 0 and gives 10025, and item 40 in window 3 gives 10340.
TEST_F(DisplayList, DrawingItemsAreClearedAndMarkedWhereTheyAreHeld) {
  gPltCap.word(8) = 1;
  DRWCLR(25, 1);
  EXPECT_EQ(*DSPOPT.DRWFLG(1, 0, 25), 0);
  EXPECT_EQ(*DSPOPT.DRWFLG(1, kWindow, 25), 1);
  EXPECT_EQ(gPltPar.status, 10025);
  DRWCLR(40, 1);
  EXPECT_EQ(*DSPOPT.DRWFLG(1, kWindow, 40), 0);
  EXPECT_EQ(gPltPar.status, 10340);
  gPltPar.status = 77;
  DRWCLR(40, 1);  // already clear: nothing is sent
  EXPECT_EQ(gPltPar.status, 77);
  gPltCap.word(8) = 0;
  // With word 8 at 0 the flag is still cleared but nothing is sent.
  DRWCLR(26, 2);
  EXPECT_EQ(*DSPOPT.DRWFLG(2, 0, 26), 0);
  EXPECT_EQ(gPltPar.status, 77);
  DRWCLR(1, 3);  // item 1 lives in group 0
  EXPECT_EQ(*DSPOPT.DRWFLG(0, 0, 1), 0);
  EXPECT_EQ(*DSPOPT.DRWFLG(3, 0, 1), 1);

  *gDspOpt.DRWFLG(4, 49, 40) = 0;
  // Group -1 marks item 40 in every group 0 to 4 and window 0 to 49 where the flag is not 0. The
  // two zeros are the one cleared above in group 1, window 3 and the one set here in group 4,
  // window 49.
  DRWMRK(40, -1);
  int32_t marked = 0;
  for (int32_t g = 0; g <= 4; ++g) {
    for (int32_t w = 0; w <= 49; ++w) marked += *DSPOPT.DRWFLG(g, w, 40) == 2;
  }
  EXPECT_EQ(marked, 5 * 50 - 2);  // not where it was 0
  EXPECT_EQ(*DSPOPT.DRWFLG(4, 49, 40), 0);

  presetFlags();
  // Item 3 is held in window 0, so group 2 is marked there and its window-3 flag stays 1.
  DRWMRK(3, 2);
  EXPECT_EQ(*DSPOPT.DRWFLG(2, 0, 3), 2);
  EXPECT_EQ(*DSPOPT.DRWFLG(2, kWindow, 3), 1);

  // Outside the table nothing changes.
  presetFlags();
  const auto before = DSPOPT.records;
  // Items 0 and 100, groups 5 and -2, and a current window of 50 all fall outside the table and
  // change no flag.
  for (int32_t k : {0, 100}) {
    DRWMRK(k, 1);
    DRWMRK(k, -1);
    DRWCLR(k, 1);
  }
  DRWMRK(40, 5);
  DRWCLR(40, -2);
  gDspSta.currentWindow = 50;
  DRWMRK(40, 1);
  EXPECT_TRUE(DSPOPT.records == before);
}

// Setting a bit for object 6 grows the object-marks array to two records; MRKCLR 2 clears that bit
// and MRKCLR 0 leaves the array with no records.
TEST_F(DisplayList, MarkBitsExtendTheArrayAndClearBySelector) {
  int32_t status = -1;
  MRKPUT(6, 9, 1, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(REGHED.ARRLEN(kArrObjectMarks), 2);
  std::array<int32_t, 4> words{};
  int32_t stat = 0;
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 2, -1, words, {}, stat);
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[1], 16);
  MRKCLR(2);
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 2, -1, words, {}, stat);
  EXPECT_EQ(words[1], 0);
  MRKCLR(0);
  EXPECT_EQ(REGHED.ARRLEN(kArrObjectMarks), 0);

  // Bad objects and selectors write nothing.
  for (auto [j, i] : {std::pair{0, 1}, {1, 5}, {-3, 1}, {1, 0}, {1, 7}, {1, 10}}) {
    // Objects 0 and -3 and selectors 0, 5, 7 and 10 return status 1 and leave the array at length
    // 0.
    MRKPUT(j, i, 1, status);
    EXPECT_EQ(status, 1) << j << " " << i;
  }
  EXPECT_EQ(REGHED.ARRLEN(kArrObjectMarks), 0);

  // Object 20 reaches record 4; the records between read 0. MRKCLR 1 keeps bits 5 and 6.
  MRKPUT(20, 1, 1, status);
  MRKPUT(1, 2, 1, status);
  MRKPUT(1, 8, 1, status);
  MRKPUT(6, 2, 1, status);  // bit 32: record 2, bit 1
  ASSERT_EQ(REGHED.ARRLEN(kArrObjectMarks), 4);
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 4, -1, words, {}, stat);
  // Record 1 holds object 1's bits for selectors 2 and 8 as 2 + 16, record 2 holds the bit of
  // object 6, record 3 is 0, and record 4 holds object 20's bit at 1 << 21.
  EXPECT_EQ(words, (std::array<int32_t, 4>{2 + 16, 1, 0, 1 << 21}));
  MRKPUT(1, 2, 0, status);
  MRKCLR(1);
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 4, -1, words, {}, stat);
  // Clearing object 1's selector-2 bit leaves 16, and MRKCLR 1 clears records 2 and 4 but keeps
  // that 16.
  EXPECT_EQ(words, (std::array<int32_t, 4>{16, 0, 0, 0}));
  MRKCLR(3);
  ARRIO(RecordIo::Read, kArrObjectMarks, 1, 4, -1, words, {}, stat);
  // MRKCLR 3 leaves the remaining 16 in place.
  EXPECT_EQ(words[0], 16);
}

}  // namespace
}  // namespace kvr
