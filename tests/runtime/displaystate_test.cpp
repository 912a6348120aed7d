// SPDX-License-Identifier: MIT
// The writers of the display blocks that the floors above the runtime change.
#include "runtime/displaystate.h"
#include "runtime/own/displaystate.h"

#include <gtest/gtest.h>

#include <array>

namespace kvr {
namespace {

class DisplayState : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    gDspSta = {};
    gDspSl2 = {};
    gDspTab = {};
    gDspOpt = {};
    gGfxDfs = {};
    gWinSta = {};
    gViewMt = {};
  }
  static void display(std::array<int32_t, 4> sets) {
    gDspSl2.count = static_cast<int32_t>(sets.size());
    for (int32_t j = 1; j <= 4; ++j) {
      const int32_t s = sets[static_cast<std::size_t>(j - 1)];
      gDspSl2.setNumber(j) = s;
      gDspSl2.memberCount(j) = 10 * s;
      gDspSl2.typeWord(j) = 100 * s;
      gDspSl2.blockWord(j) = 1000 * s;
    }
  }
};

TEST_F(DisplayState, RemovingADisplayedSetMovesTheEntriesBehindItUp) {
  display({3, 5, 3, 8});
  removeDisplayedSet(3);  // the first entry of set 3 only
  ASSERT_EQ(DSPSL2.count, 3);
  const int32_t expected[] = {5, 3, 8};
  for (int32_t j = 1; j <= 3; ++j) {
    const int32_t s = expected[j - 1];
    EXPECT_EQ(DSPSL2.setNumber(j), s) << j;
    EXPECT_EQ(DSPSL2.memberCount(j), 10 * s) << j;
    EXPECT_EQ(DSPSL2.typeWord(j), 100 * s) << j;
    EXPECT_EQ(DSPSL2.blockWord(j), 1000 * s) << j;
  }
  removeDisplayedSet(9);  // not displayed
  EXPECT_EQ(DSPSL2.count, 3);
  // A count beyond the list is held to its ten entries.
  gDspSl2.count = 40;
  removeDisplayedSet(5);
  EXPECT_EQ(DSPSL2.count, 9);
}

TEST_F(DisplayState, EntryWritersKeepToTheTenEntries) {
  setDisplayedSet(10, -4, 9, 3);
  setDisplayedSet(1, -2, 7, 6);
  setDisplayedSet(0, 1, 1, 1);
  setDisplayedSet(11, 1, 1, 1);
  EXPECT_EQ(DSPSL2.typeWord(10), -4);
  EXPECT_EQ(DSPSL2.blockWord(10), 9);
  EXPECT_EQ(DSPSL2.memberCount(10), 3);
  EXPECT_EQ(DSPSL2.typeWord(1), -2);
  EXPECT_EQ(DSPSL2.blockWord(1), 7);
  EXPECT_EQ(DSPSL2.memberCount(1), 6);
  for (int32_t j = 2; j <= 9; ++j) {
    EXPECT_EQ(DSPSL2.typeWord(j) | DSPSL2.blockWord(j) | DSPSL2.memberCount(j), 0) << j;
  }
}

// A drawn item is marked for its redraw, one not drawn stays so, and a cleared one is not
// drawn; the window writers leave the words outside their tables alone.
TEST_F(DisplayState, WindowWritersLeaveWordsOutsideTheirTables) {
  *gDspOpt.DRWFLG(4, 49, 99) = 1;
  *gDspOpt.DRWFLG(0, 0, 1) = 3;
  markItemForRedraw(4, 49, 99);
  markItemForRedraw(3, 0, 1);
  EXPECT_EQ(*DSPOPT.DRWFLG(4, 49, 99), 2);
  EXPECT_EQ(*DSPOPT.DRWFLG(3, 0, 1), 0);
  EXPECT_EQ(*DSPOPT.DRWFLG(0, 0, 1), 3);
  clearDrawingFlag(0, 0, 1);
  EXPECT_EQ(*DSPOPT.DRWFLG(0, 0, 1), 0);
  for (const auto& [g, w, k] : {std::array<int32_t, 3>{5, 0, 1}, {0, 50, 1}, {0, 0, 0}}) {
    markItemForRedraw(g, w, k);
    clearDrawingFlag(g, w, k);
  }
  EXPECT_EQ(*DSPOPT.DRWFLG(4, 49, 99), 2);
  gDspSta.currentWindow = 49;
  markViewMeshCancelled();
  EXPECT_EQ(gGfxDfs.state(49), 1);
  EXPECT_EQ(currentViewState(), 1);
  gDspSta.currentWindow = 50;
  markViewMeshCancelled();
  EXPECT_EQ(currentViewState(), 0);
  for (int32_t w = 0; w < GfxDfs::kWindows - 1; ++w) EXPECT_EQ(gGfxDfs.state(w), 0) << w;
}

TEST_F(DisplayState, VoidingThePictureClearsTheSelectedValidityWords) {
  gDspSta.validity.fill(1);
  gDspSta.validitySelectors = {1, 2, 8, 11};  // 11 lies outside the row
  gDspSta.picture = 5;
  voidPicture();
  EXPECT_EQ(DSPSTA.validity, (std::array<int32_t, 10>{0, 0, 1, 1, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(DSPSTA.picture, 0);
}

TEST_F(DisplayState, TheDisplacementSwitchIsSuspendedAndResumed) {
  gDspSta.displacementSwitch = 3;
  gDspSta.elementFilter = 1;
  EXPECT_EQ(suspendDisplacements(), 3);
  EXPECT_EQ(DSPSTA.displacementSwitch, 0);
  EXPECT_EQ(suspendDisplacements(), 0);
  resumeDisplacements(3);
  EXPECT_EQ(DSPSTA.displacementSwitch, 3);
  clearDisplayFilters();
  EXPECT_EQ(DSPSTA.displacementSwitch, 0);
  EXPECT_EQ(DSPSTA.elementFilter, 0);
}

}  // namespace
}  // namespace kvr
