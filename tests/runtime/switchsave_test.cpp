// SPDX-License-Identifier: MIT
// The switches that the switch save around command-file input silences and gives back.
#include "runtime/switchsave.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/own/cmdstate.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/iounit.h"
#include "runtime/own/journal.h"

namespace kvr {
namespace {

class SwitchSave : public ::testing::Test {
 protected:
  void SetUp() override {
    journal1Enable_ = gIoUnit.journal1Enable;
    clear();
  }
  void TearDown() override {
    clear();
    gIoUnit.journal1Enable = journal1Enable_;
  }
  static void clear() {
    gDspTab = {};
    gDspSta = {};
    gWinSta = {};
    gJrnFlg = {};
    gCommandEcho = 0;
  }
  int32_t journal1Enable_ = 0;
};

// Each switch is named by its word: silenced it answers what it held and becomes 0, and
// the restore gives it back; the words beside them (the second enable of channel 1 in
// IOUNIT, the displacement switch) are not among them.
TEST_F(SwitchSave, SilencedSwitchesAnswerTheirWordsAndTakeThemBack) {
  gDspTab.switches = {11, 12, 13, 14};
  gCommandEcho = 15;
  gJrnFlg.channel1.enable = 16;
  gJrnFlg.channel2.enable = 17;
  gDspSta.state.windowDefaults = {18, 19, 20};
  gWinSta.undoOn = 21;
  gIoUnit.journal1Enable = 22;
  gDspSta.displacementSwitch = 23;

  const HeldSwitches held = silenceSwitches();
  EXPECT_EQ(held.displayTable, (std::array<int32_t, 4>{11, 12, 13, 14}));
  EXPECT_EQ(held.commandEcho, 15);
  EXPECT_EQ(held.journal1, 16);
  EXPECT_EQ(held.journal2, 17);
  EXPECT_EQ(held.windowDefaults, (std::array<int32_t, 3>{18, 19, 20}));
  EXPECT_EQ(held.undo, 21);
  EXPECT_TRUE(silenceSwitches() == HeldSwitches{}) << "every switch was 0";
  EXPECT_EQ(gIoUnit.journal1Enable, 22);
  EXPECT_EQ(gDspSta.displacementSwitch, 23);

  restoreSwitches(held);
  EXPECT_EQ(gDspTab.switches, (std::array<int32_t, 4>{11, 12, 13, 14}));
  EXPECT_EQ(gCommandEcho, 15);
  EXPECT_EQ(gJrnFlg.channel1.enable, 16);
  EXPECT_EQ(gJrnFlg.channel2.enable, 17);
  EXPECT_EQ(gDspSta.state.windowDefaults, (std::array<int32_t, 3>{18, 19, 20}));
  EXPECT_EQ(gWinSta.undoOn, 21);
  EXPECT_EQ(gIoUnit.journal1Enable, 22);
  EXPECT_EQ(gDspSta.displacementSwitch, 23);
}

}  // namespace
}  // namespace kvr
