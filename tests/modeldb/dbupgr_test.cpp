// SPDX-License-Identifier: MIT
// The format upgrade: which steps a stored format runs, the saved model state brought
// to the current layout (DBUPAL), each step on the arrays it changes, and the digit-list
// mask.
#include <gtest/gtest.h>

#include "modelfilefixture.h"
#include "modeldb/own/geosta.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/seqtab.h"

namespace kvr::test {
namespace {

// SetUp gives the old group size 1 because a load that runs DBUP60 fails when it is 0, as
// AGroupSizeOfZeroFailsTheLoad shows.
class Upgrade : public ModelFileFixture {
 protected:
  void SetUp() override {
    ModelFileFixture::SetUp();
    gModCnt.word(kCntOldGroupSize) = 1;
  }

  // Saves the model, stamps the file with FORMAT and loads it afresh; answers the status.
  int32_t reload(int32_t format) {
    // The recorded steps are cleared just before the open, so steps holds only what this load ran;
    // HDRCHK gets 1 for the current format and 2 for any other, and the model is closed before the
    // status is returned.
    save("u.mdl");
    setHead("u.mdl", kHeadFormat, format);
    forget();
    steps.clear();
    openModel("u.mdl");
    int32_t status = -1;
    HDRCHK(format == kFormatCurrent ? 1 : 2, kModelUnit, status);
    closeModel();
    return status;
  }

  // Display word D (VWDFLT word D + 11).
  static int32_t& display(int32_t d) { return gVwDflt.word(d + 11); }

  // The INTEGER state record numbered: record word k (MODCNT word k + 2) holds 1000 + k,
  // but for the words the count table of the file reads: no entities, no elements, no
  // packed list, and the old group size 1.
  static void numberedState() {
    // Record word k sits at MODCNT word k + 2, so MODCNT word 44 holds 1042 for record word 42;
    // the count words are zeroed afterwards, overwriting their numbers.
    for (int32_t k = 3; k <= 93; ++k) gModCnt.word(k) = 1000 + k - 2;
    for (int32_t k : {kCntPoints, kCntLines, kCntSurfaces, kCntBodies, kCntShapes, kCntHighestNode,
                      kCntHighestElement, kCntSets, kCntKind42, kCntKind46, kCntDelPoints,
                      kCntDelLines, kCntDelLines2, kCntDelSurfaces, kCntDelBodies, 76}) {
      gModCnt.word(k) = 0;
    }
    gModCnt.word(kCntPackedListEnd) = 1;
    gModCnt.word(kCntOldGroupSize) = 1;
  }
};

TEST_F(Upgrade, StepsRunByTheStoredFormat) {
  const std::vector<std::string> from9060 = {"DBUPAL", "DBUP61", "DBUP63", "DBUP66", "DBUP70"};
  struct Case {
    int32_t format;
    std::vector<std::string> steps;
  };
  // Read down the table: DBUP70 joins below 9070, DBUP66 below 9066, DBUP63 below 9063 and DBUP60
  // at 9038 and below; DBUP61 runs at 9060 and at 9036 and below but not at 9061, 9062, 9037 or
  // 9038, and DBUP36 only at 9035.
  const Case cases[] = {
      {9071, {"DBUPAL"}},
      {9070, {"DBUPAL"}},
      {9066, {"DBUPAL", "DBUP70"}},
      {9065, {"DBUPAL", "DBUP66", "DBUP70"}},
      {9063, {"DBUPAL", "DBUP66", "DBUP70"}},
      {9062, {"DBUPAL", "DBUP63", "DBUP66", "DBUP70"}},
      {9061, {"DBUPAL", "DBUP63", "DBUP66", "DBUP70"}},
      {9060, from9060},
      {9038, {"DBUPAL", "DBUP60", "DBUP63", "DBUP66", "DBUP70"}},
      {9037, {"DBUPAL", "DBUP60", "DBUP63", "DBUP66", "DBUP70"}},
      {9036, {"DBUPAL", "DBUP60", "DBUP61", "DBUP63", "DBUP66", "DBUP70"}},
      {9035, {"DBUPAL", "DBUP36", "DBUP60", "DBUP61", "DBUP63", "DBUP66", "DBUP70"}},
  };
  for (const Case& c : cases) {
    // Each load moves the state words of its format on; start from the same state.
    gModCnt = {};
    gModCnt.word(kCntOldGroupSize) = 1;
    EXPECT_EQ(reload(c.format), 0) << c.format;
    EXPECT_EQ(steps, c.steps) << c.format;
    // Whatever the stored format, DBFMT reads the current 9071 after the load.
    EXPECT_EQ(DBFMT, 9071);
  }
}

TEST_F(Upgrade, AGroupSizeOfZeroFailsTheLoad) {
  gModCnt.word(kCntOldGroupSize) = 0;
  EXPECT_EQ(reload(9038), 1);
  // The failed load leaves REGHED.mode at 0 and ends its messages with these two lines.
  EXPECT_EQ(REGHED.mode, 0);
  const Lines lines = messageLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{" E1150: Cannot load database", " E2190: Array count error"}));
}

TEST_F(Upgrade, AFourDigitModelOfFormat9070) {
  // The 24-slot layout: codes 1-24, numeric parts 25-48, form flag 49 (0: the 4-digit
  // form), further words 50-73, display words 74-80.
  for (int32_t d = 1; d <= 24; ++d) display(d) = 100 + d;
  for (int32_t d = 25; d <= 48; ++d) display(d) = 200 + d;
  display(49) = 0;
  for (int32_t d = 50; d <= 80; ++d) display(d) = 300 + d;
  numberedState();
  ASSERT_EQ(reload(9070), 0);
  // Codes 1-24 stay, and the numeric parts move up one word: word 26 reads 225, the old word 25.
  for (int32_t d = 1; d <= 24; ++d) EXPECT_EQ(display(d), 100 + d) << d;
  for (int32_t d = 26; d <= 49; ++d) EXPECT_EQ(display(d), 200 + d - 1) << d;
  // The form flag moves from word 49 to word 51.
  EXPECT_EQ(display(51), 0);
  // Words 25 and 50, left free by the moves, take the fixed values 2623 and -1.
  EXPECT_EQ(display(25), 2623);
  EXPECT_EQ(display(50), -1);
  EXPECT_EQ(display(76), 0);
  // The further words move up two: word 52 reads 350, the old word 50; words 77-79 then read the
  // old words 73-75, word 80 keeps 380, and word 76 is cleared.
  for (int32_t d = 52; d <= 75; ++d) EXPECT_EQ(display(d), 300 + d - 2) << d;
  EXPECT_EQ(display(77), 373);
  EXPECT_EQ(display(78), 374);
  EXPECT_EQ(display(79), 375);
  EXPECT_EQ(display(80), 380);
  // INTEGER words 41-89 moved on one word; 41 and 91 cleared.
  EXPECT_EQ(MODCNT.word(41 + 2), 0);
  EXPECT_EQ(MODCNT.word(42 + 2), 1041);
  EXPECT_EQ(MODCNT.word(89 + 2), 1088);
  EXPECT_EQ(MODCNT.word(91 + 2), 0);
  // Word 40 stays where it was.
  EXPECT_EQ(MODCNT.word(40 + 2), 1040);
}

TEST_F(Upgrade, StateOfAFormatBelow9062) {
  numberedState();
  for (int32_t k = 1; k <= ModSta::kWords; ++k) gModSta.word(k) = 5000 + k;
  for (int32_t k = 1; k <= 80; ++k) gGeoSta.word(k) = 7000 + k;
  const ModCnt saved = MODCNT;
  ASSERT_EQ(reload(9061), 0);
  // in(k) reads record word k across both arrays: MODCNT word k + 2 up to 91, then gModSta, so
  // in(92) is gModSta word 1.
  auto in = [](int32_t k) { return k <= 91 ? MODCNT.word(k + 2) : gModSta.word(k - 91); };
  // Words up to 37 stay; 38-41 are cleared, old 38-49 land in 42-53 and old 52 onwards in 54-80,
  // so old 50 and 51 are dropped and 81-160 end zero.
  EXPECT_EQ(in(37), 1037);
  for (int32_t k = 38; k <= 41; ++k) EXPECT_EQ(in(k), 0) << k;
  EXPECT_EQ(in(42), 1038);
  EXPECT_EQ(in(53), 1049);
  EXPECT_EQ(in(54), 1052);
  EXPECT_EQ(in(80), 1078);
  for (int32_t k = 81; k <= 160; ++k) ASSERT_EQ(in(k), 0) << k;
  // 25 REAL words were kept; the array name is blank and the rest 0.0.
  EXPECT_EQ(GEOSTA.word(16), 7016);
  EXPECT_EQ(GEOSTA.word(17), kBlankCode);
  EXPECT_EQ(GEOSTA.word(18), kBlankCode);
  for (int32_t k = 19; k <= 80; ++k) ASSERT_EQ(GEOSTA.word(k), 0) << k;
  // The old group size, which numberedState set to 1, comes through the load unchanged.
  EXPECT_EQ(MODCNT.word(kCntOldGroupSize), saved.words[kCntOldGroupSize - 1]);
}

TEST_F(Upgrade, AnEighteenSlotDisplayRecord) {
  for (int32_t d = 1; d <= 80; ++d) display(d) = 400 + d;
  // With INTEGER word 74 at 1 the stored display record is read as the 18-slot one even at format
  // 9071; SlotsOlderFormatsLacked sets it to 0 for 24 slots, and each round here sets it back to 1
  // before its load.
  gModCnt.word(76) = 1;  // INTEGER word 74
  for (int32_t form : {1, 0}) {
    for (int32_t d = 1; d <= 80; ++d) display(d) = 400 + d;
    // In the 18-slot record the form flag is word 41; after the load it is word 51.
    display(41) = form;
    ASSERT_EQ(reload(9071), 0);
    EXPECT_EQ(display(51), form);
    // Whatever the form, old words 62 and 64 move to 77 and 79 and word 80 keeps its value.
    EXPECT_EQ(display(77), 462);
    EXPECT_EQ(display(79), 464);
    EXPECT_EQ(display(80), 480);
    if (form == 1) {
      // With form 1 codes 1-18 stay and slot 19 takes a default; old 21-38 move to 26-43 and old
      // 42-59 to 52-69, with word 44 set to 1 and word 70 to 0.
      EXPECT_EQ(display(1), 401);
      EXPECT_EQ(display(18), 418);
      EXPECT_NE(display(19), 419) << "a default";
      EXPECT_EQ(display(26), 421);
      EXPECT_EQ(display(43), 438);
      EXPECT_EQ(display(44), 1);
      EXPECT_EQ(display(52), 442);
      EXPECT_EQ(display(69), 459);
      EXPECT_EQ(display(70), 0);
    } else {
      // With form 0 words 1, 26 and 52 take fixed values (3600, -1 and 0) instead of moved ones.
      EXPECT_EQ(display(1), 3600);
      EXPECT_EQ(display(26), -1);
      EXPECT_EQ(display(52), 0);
    }
    gModCnt.word(76) = 1;
  }
}

TEST_F(Upgrade, SlotsOlderFormatsLacked) {
  struct Case {
    int32_t format;
    int32_t form;
    std::array<int32_t, 3> codes;  // slots 22, 23, 24
    std::array<int32_t, 3> numbers;
  };
  // Format 9066 keeps slots 22-24 as stored; 9065 fills only slot 24 (code 3839, numeric part -1);
  // 9063 fills all three, and with form 1 each code is scaled by 10000 (3825 to 38250000) and each
  // numeric part set to 1.
  const Case cases[] = {
      {9065, 0, {222, 223, 3839}, {246, 247, -1}},
      {9063, 0, {3825, 3335, 3839}, {-1, -1, -1}},
      {9063, 1, {38250000, 33350000, 38390000}, {1, 1, 1}},
      {9066, 0, {222, 223, 224}, {246, 247, 248}},
  };
  for (const Case& c : cases) {
    // A 24-slot record: slot k's code in word k, numeric part in word 24 + k.
    for (int32_t d = 1; d <= 80; ++d) display(d) = 200 + d;
    display(49) = c.form;
    // INTEGER word 74 at 0 selects the 24-slot reading, and a packed-list end of 1 means no packed
    // list.
    gModCnt.word(76) = 0;
    gModCnt.word(kCntOldGroupSize) = 1;
    gModCnt.word(kCntPackedListEnd) = 1;
    ASSERT_EQ(reload(c.format), 0) << c.format;
    for (int32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(display(22 + s), c.codes[static_cast<size_t>(s)]) << c.format << " slot " << 22 + s;
      EXPECT_EQ(display(47 + s), c.numbers[static_cast<size_t>(s)]) << c.format << " slot " << 22 + s;
    }
  }
}

TEST_F(Upgrade, PointParameters) {
  fill(24, 4 * 12, 0);
  const int32_t kinds[] = {300, 400, 700, 500};
  for (int32_t p = 1; p <= 4; ++p) {
    setEntityWord(24, 12, p, 4, kinds[p - 1]);
    setEntityWord(24, 12, p, 3, 32767);
  }
  DBUP61();
  // Points of kinds 300, 400 and 700 get word 3 set to 0x3F800000; the kind-500 point keeps 32767.
  for (int32_t p = 1; p <= 3; ++p) EXPECT_EQ(entityWord(24, 12, p, 3), 0x3F800000) << p;
  EXPECT_EQ(entityWord(24, 12, 4, 3), 32767);
  // fill numbers the words, as the comment in ConnectivityLeavesItsGroups shows, so word 5 of
  // point 1 reading 5 means DBUP61 left it alone.
  EXPECT_EQ(entityWord(24, 12, 1, 5), 5);
}

TEST_F(Upgrade, LineWordFiveIsSplit) {
  fill(4, 3 * 16, 0);
  setEntityWord(4, 16, 1, 7, 301);
  setEntityWord(4, 16, 1, 5, 12345);
  setEntityWord(4, 16, 2, 7, 401);
  setEntityWord(4, 16, 2, 5, 12345);
  setEntityWord(4, 16, 3, 7, 300);
  setEntityWord(4, 16, 3, 5, -12345);
  // Word 5 is split by 1000: 12345 leaves 12 in word 5 and 345 in word 16, the sign going to both
  // (-12, -345); kind 401 is not split, and its word 16 keeps the 32 fill gave it.
  DBUP63();
  EXPECT_EQ(entityWord(4, 16, 1, 5), 12);
  EXPECT_EQ(entityWord(4, 16, 1, 16), 345);
  EXPECT_EQ(entityWord(4, 16, 2, 5), 12345);
  EXPECT_EQ(entityWord(4, 16, 2, 16), 32);
  EXPECT_EQ(entityWord(4, 16, 3, 5), -12);
  EXPECT_EQ(entityWord(4, 16, 3, 16), -345);
}

TEST_F(Upgrade, ReferencesMoveAboveTheIdLimit) {
  fill(11, 3, 0);
  const std::array<int32_t, 2> n1 = {1000005, 7};
  const std::array<int32_t, 2> n2 = {1000000, 7};
  const std::array<int32_t, 2> n3 = {1000009, 7};  // beyond the highest node
  storePut(ArrayNo{11}, 1, 1, n1);
  storePut(ArrayNo{11}, 2, 1, n2);
  storePut(ArrayNo{11}, 3, 1, n3);
  // Node records 1 and 2 are within the highest node, 2; record 3 is not, so its 1000009 is left
  // as it is.
  gModCnt.word(kCntHighestNode) = 2;
  fill(23, 2, 0);
  std::array<int32_t, 32> block{};
  block[0] = 1500007;
  block[1] = 1000003;
  block[2] = 999999;
  block[3] = 1500000;
  storePut(ArrayNo{23}, 1, 1, block);
  block[0] = 1000001;  // word 1 of block 2: within L = 34
  block[1] = 1000001;  // word 2: beyond it
  storePut(ArrayNo{23}, 2, 1, block);
  gModCnt.word(kCntPackedListEnd) = 34;
  DBUP36();
  // Record 1's 1000005 becomes 100000005, while record 2's 1000000, not above the limit, is kept.
  EXPECT_EQ(words(11), (std::vector<int32_t>{100000005, 7, 1000000, 7, 1000009, 7}));
  const std::vector<int32_t> lists = words(23);
  // Traced values: 1500007 becomes 150000007, 1000003 becomes 100000003 and 1500000 becomes
  // 100500000, while 999999 is kept.
  EXPECT_EQ(lists[0], 150000007);
  EXPECT_EQ(lists[1], 100000003);
  EXPECT_EQ(lists[2], 999999);
  EXPECT_EQ(lists[3], 100500000);
  // Block 2 begins at list word 33: word 33, inside the list that ends before 34, moves to
  // 100000001, while word 34 keeps 1000001.
  EXPECT_EQ(lists[32], 100000001);
  EXPECT_EQ(lists[33], 1000001);

  // No packed list (end word 1, or 0) changes no block.
  for (int32_t end : {1, 0}) {
    const std::vector<int32_t> before = words(23);
    gModCnt.word(kCntPackedListEnd) = end;
    storePut(ArrayNo{23}, 1, 1, std::array<int32_t, 32>{1500007});
    DBUP36();
    EXPECT_EQ(words(23)[0], 1500007) << end;
  }
}

TEST_F(Upgrade, NodePositions) {
  fill(11, 5, 0);
  const std::array<std::array<int32_t, 2>, 5> nodes = {{
      {1234567, 0},
      {-5, std::bit_cast<int32_t>(2000005.0f)},
      {-5, std::bit_cast<int32_t>(1500.0f)},
      {0, 42},
      {100000000, 43},
  }};
  for (int32_t i = 1; i <= 5; ++i) storePut(ArrayNo{11}, i, 1, nodes[static_cast<size_t>(i - 1)]);
  DBUP70();
  // Record 1 keeps 1234567 and its zero second word becomes 18518506; with a negative first word
  // the REAL second word becomes an INTEGER, 2000005.0 giving 7000 and 1500.0 giving 1500000;
  // records whose first word is 0 or 100000000 are unchanged.
  EXPECT_EQ(words(11), (std::vector<int32_t>{1234567, 18518506, -5, 7000, -5, 1500000, 0, 42,
                                             100000000, 43}));
}

TEST_F(Upgrade, ConnectivityLeavesItsGroups) {
  gModCnt.word(kCntElementNodes) = 2;  // records of 3 words
  gModCnt.word(kCntOldGroupSize) = 2;
  gModCnt.word(kCntHighestElement) = 3;
  fill(13, 84, 0);  // two groups of 42 words: words 1..84 = 1..84
  int32_t status = -1;
  DBUP60(status);
  EXPECT_EQ(status, 0);
  // Two node words give 3-word records; with 2 elements per group, group 1 keeps words 1-6 for
  // elements 1 and 2, and group 2, starting at word 43, keeps 43-45 for element 3, so the array
  // shrinks to 9 words.
  EXPECT_EQ(REGHED.ARRLEN(13), 9);
  EXPECT_EQ(words(13), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 43, 44, 45}));

  // More elements than the groups hold, or no group size, fail.
  for (auto [group, elements] : {std::pair{2, 60}, std::pair{0, 1}, std::pair{-1, 1}}) {
    fill(13, 84, 0);
    gModCnt.word(kCntOldGroupSize) = group;
    gModCnt.word(kCntHighestElement) = elements;
    DBUP60(status);
    EXPECT_EQ(status, 1) << group << " " << elements;
  }
}

TEST_F(Upgrade, MeshReferencesBeyondTheModelAreCleared) {
  gModCnt.word(kCntHighestNode) = 8;
  gModCnt.word(kCntHighestElement) = 5;
  gModCnt.word(kCntPackedListEnd) = 11;  // positions up to 10
  gModCnt.word(kCntPoints) = 3;
  gModCnt.word(kCntLines) = 3;
  gModCnt.word(kCntSurfaces) = 1;
  gModCnt.word(kCntBodies) = 1;
  fill(24, 3 * 12, 0);
  fill(4, 3 * 16, 0);
  fill(6, 14, 0);
  fill(8, 15, 0);
  // Points: node 9 (beyond), element 6 (beyond), both within.
  setEntityWord(24, 12, 1, 6, 9);
  setEntityWord(24, 12, 1, 5, 1);
  setEntityWord(24, 12, 2, 6, 1);
  setEntityWord(24, 12, 2, 5, 6);
  setEntityWord(24, 12, 3, 6, 8);
  setEntityWord(24, 12, 3, 5, 5);
  // Lines: a list position beyond, a composite line beyond (kept), one within.
  for (int32_t l = 1; l <= 3; ++l) {
    setEntityWord(4, 16, l, 7, l == 2 ? 901 : 201);
    setEntityWord(4, 16, l, 8, 1);
    setEntityWord(4, 16, l, 9, 2);
    setEntityWord(4, 16, l, 13, l == 3 ? -10 : -11);
  }
  setEntityWord(6, 14, 1, 8, 6);
  setEntityWord(8, 15, 1, 11, 10);
  setEntityWord(8, 15, 1, 10, 5);
  setEntityWord(8, 15, 1, 9, 4);
  DBUP66();
  // Point 1's node 9 and point 2's element 6 lie past 8 and 5; each clears the point's word 6, and
  // point 1 loses word 5 as well, while point 3 keeps node 8.
  EXPECT_EQ(entityWord(24, 12, 1, 6), 0);
  EXPECT_EQ(entityWord(24, 12, 1, 5), 0);
  EXPECT_EQ(entityWord(24, 12, 2, 6), 0);
  EXPECT_EQ(entityWord(24, 12, 3, 6), 8);
  EXPECT_EQ(entityWord(4, 16, 1, 8), 0);
  EXPECT_EQ(entityWord(4, 16, 1, 13), 0);
  EXPECT_EQ(entityWord(4, 16, 2, 13), -11);
  EXPECT_EQ(entityWord(4, 16, 3, 13), -10);
  EXPECT_EQ(entityWord(4, 16, 3, 8), 1);
  // Surface word 8 holds 6, past the 5 elements, and is cleared; the body's words 9 and 11 are
  // within and kept.
  EXPECT_EQ(entityWord(6, 14, 1, 8), 0);
  EXPECT_EQ(entityWord(8, 15, 1, 9), 4);
  EXPECT_EQ(entityWord(8, 15, 1, 11), 10);

  // Counts beyond the arrays: only the records held are visited.
  gModCnt.word(kCntPoints) = 2000000000;
  setEntityWord(24, 12, 3, 6, 99);
  DBUP66();
  // Record 3, the last that array 24 holds, is still visited, and its node 99 is cleared.
  EXPECT_EQ(entityWord(24, 12, 3, 6), 0);
}

TEST(DigitMask, Table) {
  struct Case {
    int32_t list, mode, mask;
  };
  const Case cases[] = {
      {1358, 0, 149},  {1358, 1, 9764864}, {-1358, 0, -149},     {0, 0, -63},
      {10, 0, 512},    {11, 0, 1024},      {9, 0, 63},           {0, 1, -63 * 65536},
      {19, 0, 1},      {1000000000, 0, 63}, {123456789, 0, 255}, {-2147483647 - 1, 0, -63},
  };
  // Mode 1 gives the mode-0 mask times 65536: 149 becomes 9764864 and -63 becomes -63 * 65536; a
  // negative list gives the negated mask, and both 0 and the lowest int32_t give -63.
  for (const Case& c : cases) EXPECT_EQ(DIGMSK(c.list, c.mode), c.mask) << c.list << " " << c.mode;
}

}  // namespace
}  // namespace kvr::test
