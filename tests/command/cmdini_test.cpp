// SPDX-License-Identifier: MIT
#include "command/cmdini.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../runtime/settingsfixture.h"
#include "command/cmdlin.h"
#include "command/mnuctl.h"
#include "command/own/cmdlin.h"
#include "command/own/mnuctl.h"
#include "command/own/synsta.h"
#include "command/synsta.h"
#include "runtime/chrset.h"
#include "runtime/cmdstate.h"
#include "runtime/iomode.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/iomode.h"

namespace {

using kvr::CMDLIN;
using kvr::gCmdLin;
using kvr::gMnuCtl;

// Starts each test with every word CMDINI resets holding a value other than its reset value.
class Cmdini : public kvr::test::SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    kvr::CHRSET();
    kvr::gCommandEcho = 0;
    kvr::gSynSta.active = 1;
    kvr::gSynSta.count = 5;
    // Every word CMDINI resets holds something else.
    gMnuCtl = {};
    gMnuCtl.menuLevel = 9;
    gMnuCtl.answerCount = 12;
    gMnuCtl.charsPerWord = 4;
    gMnuCtl.integerCount = 5;
    gCmdLin.pending = 17;
    gCmdLin.continuations = 2;
    gCmdLin.textFill = 6;
    // Every last value is non-zero, so each reset to zero shows.
    kvr::gLstVal = {7, 1.5f, 2.5f, 3.5f, 4.5f, {5.5f, 6.5f}};
  }
  void TearDown() override {
    gMnuCtl = {};
    gCmdLin = {};
    kvr::gLstVal = {};
    kvr::gSynSta = {};
    kvr::gCommandEcho = 0;
    SettingsFixture::TearDown();
  }
};

TEST_F(Cmdini, ResetsTheCommandProcessor) {
  // The input words of IOMODE belong to the input sources and stay as they are.
  kvr::gIoMode.inputUnit = 40;
  kvr::gIoMode.inputMode = kvr::kInputCommandFile;
  kvr::gIoMode.endOfInput = 1;
  kvr::gIoMode.commandFileLength = 3;
  // Copied before the call to compare all of IOMODE afterwards.
  const kvr::IoMode before = kvr::IOMODE;

  int32_t status = -1;
  kvr::CMDINI(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gMnuCtl.menuLevel, 2);
  EXPECT_EQ(gMnuCtl.answerCount, 0);
  EXPECT_EQ(gMnuCtl.charsPerWord, 1);
  EXPECT_EQ(CMDLIN.pending, 0);
  EXPECT_EQ(CMDLIN.continuations, 0);
  const kvr::LastValues& last = kvr::gLstVal;
  EXPECT_EQ(last.integer, 0);
  EXPECT_EQ(last.real, 0.0f);
  EXPECT_EQ(last.x, 0.0f);
  EXPECT_EQ(last.y, 0.0f);
  EXPECT_EQ(last.z, 0.0f);
  EXPECT_EQ(last.ndc[0], 0.0f);
  EXPECT_EQ(last.ndc[1], 0.0f);
  // Echo is switched on although the fixture left it 0.
  EXPECT_EQ(kvr::commandEcho(), 1);
  EXPECT_EQ(kvr::gSynSta.active, 0);
  // The synonym file was read: there is none here, so the table is empty.
  EXPECT_EQ(kvr::gSynSta.count, 0);
  // Words of the parse loop that are not CMDINI's stay.
  EXPECT_EQ(gMnuCtl.integerCount, 5);
  EXPECT_EQ(CMDLIN.textFill, 6);
  // A bytewise compare, so any field of IOMODE CMDINI changed would show.
  EXPECT_EQ(std::memcmp(&before, &kvr::IOMODE, sizeof before), 0);
}

TEST_F(Cmdini, ExpertMenusRaiseTheMenuLevel) {
  struct Case {
    const char* setting;  // nullptr: none
    int32_t level;
  };
  // Only the HCI component raises the level; any value starting with t counts as true; with no
  // setting the level is 2.
  const Case cases[] = {{"Quorin.*.HCI.ExpertMenus: TRUE", 3},
                        {"Quorin.*.HCI.ExpertMenus: t", 3},
                        {"Quorin.*.HCI.ExpertMenus: FALSE", 2},
                        {"Quorin.*.MESH.ExpertMenus: TRUE", 2},
                        {nullptr, 2}};
  for (const Case& c : cases) {
    // Each case rewrites the settings file, so settings never carry over from one case to the
    // next.
    kvr::test::writeFile(dir.file("quorin.ini"), c.setting ? std::string(c.setting) + "\n" : "");
    int32_t status = -1;
    kvr::CMDINI(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gMnuCtl.menuLevel, c.level) << (c.setting ? c.setting : "no setting");
  }
}

}  // namespace
