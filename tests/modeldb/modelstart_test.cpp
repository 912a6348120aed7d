// SPDX-License-Identifier: MIT
// The model database's words that the start-up of both roads sets through its start-up
// table: the model constants, the index-file layout, the registry heads of the window
// slots, and the model words the numbered settings read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/settingsfixture.h"
#include "modeldb/dbopen.h"
#include "modeldb/geosta.h"
#include "modeldb/idpack.h"
#include "modeldb/idxlay.h"
#include "modeldb/incftb.h"
#include "modeldb/install.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "modeldb/own/geosta.h"
#include "modeldb/own/idpack.h"
#include "modeldb/own/idxlay.h"
#include "modeldb/own/incftb.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/modcon.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"
#include "runtime/codtxt.h"
#include "runtime/iounit.h"
#include "runtime/own/iounit.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// Each test starts from SettingsFixture's start-up with the model database hooks installed, and
// the model words are cleared before and after it so that no test sees another's constants, counts
// or registry heads.
class ModelStart : public test::SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    installModelDbHooks();
    clearWords();
  }
  void TearDown() override {
    clearWords();
    SettingsFixture::TearDown();
  }
  // Clears every model block the tests below check and runs the display reset with the same
  // arguments as ResetEmptiesTheSavedRegistryHeads; that test shows this reset leaves a saved
  // registry head in the include table, so saved window slots are not cleared here.
  static void clearWords() {
    gModCon = {};
    gModCnt = {};
    gGeoSta = {};
    gIdPack = {};
    gIdxLay = {};
    gRegHed = {};
    DSPRST(1, 0);
    gIoUnit = {};
  }
  void settings(const std::string& lines) { test::writeFile(dir.file("quorin.ini"), lines); }
  // Asks SETGET for setting NUMBER against the model figures and keeps only the real answer; the
  // integer and text answers are discarded.
  static float settingReal(int32_t number) {
    int32_t integer = 0;
    float real = 0.0f;
    FixedText text(255);
    SETGET(number, integer, real, text, modelFigures());
    return real;
  }
  // Same query as settingReal, keeping only the integer answer.
  static int32_t settingInteger(int32_t number) {
    int32_t integer = 0;
    float real = 0.0f;
    FixedText text(255);
    SETGET(number, integer, real, text, modelFigures());
    return integer;
  }
};

// MDLCON is followed by resetModelConstants before any word is checked, as in the other start-up
// tests here.
TEST_F(ModelStart, TheStartSetsTheModelConstants) {
  MDLCON();
  resetModelConstants();
  EXPECT_EQ(MODCON.word(1), 4);
  EXPECT_EQ(MODCON.word(2), 47);
  const std::string characters = " 0123456789-+=*/(),.ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
  // Word 2 counts the character codes stored from word 3 on, in the order of CHARACTERS: word 3
  // holds the code of the blank and word 49 that of the apostrophe.
  for (int32_t k = 1; k <= 47; ++k) EXPECT_EQ(MODCON.word(2 + k), codeOf(characters[k - 1])) << k;
  EXPECT_EQ(MODCON.word(17), 0x2020202A);
  EXPECT_EQ(MODCON.word(50), 0);
  EXPECT_EQ(MODCON.word(51), 1);
  EXPECT_EQ(MODCON.real(52), 1.0e6f);
  EXPECT_EQ(MODCON.real(53), 32767.0f);
  EXPECT_EQ(MODCON.word(54), 6);
  EXPECT_EQ(MODCON.word(55), 6);
  EXPECT_EQ(MODCON.real(56), 9.0f);
  EXPECT_EQ(MODCON.word(57), 3);

  EXPECT_EQ(MODCNT.word(72), 38);
  EXPECT_EQ(GEOSTA.word(17), kBlankCode);
  EXPECT_EQ(GEOSTA.word(18), kBlankCode);
  EXPECT_EQ(IDPACK.idLimit, 100000000);
}

TEST_F(ModelStart, PackingModulusFromPre7005) {
  struct Case {
    std::vector<std::string> args;
    std::string settings;
    int32_t modulus;
  };
  // The modulus is 1000 when Pre7005 is true, whether from the command line or from the settings
  // file (lower-case true counts), and 10000 when it is absent or false.
  const Case cases[] = {
      {{"prog", "-Pre7005", "TRUE"}, "", 1000},
      {{"prog"}, "", 10000},
      {{"prog"}, "Quorin.*.*.Pre7005: true\n", 1000},
      {{"prog"}, "Quorin.*.*.Pre7005: FALSE\n", 10000},
  };
  for (const Case& c : cases) {
    setArguments(c.args);
    // The settings file is rewritten for every case, empty ones included, so a line from an
    // earlier case cannot carry over.
    settings(c.settings);
    MDLCON();
    resetModelConstants();
    EXPECT_EQ(IDPACK.modulus, c.modulus) << c.settings;
  }
}

TEST_F(ModelStart, SetdefSetsTheIndexLayout) {
  // Word 39 is preset so the check below shows SETDEF writes 0 there rather than leaving it.
  gIdxLay.word(39) = 5;
  SETDEF();
  resetIndexLayout();
  // Indexed by class minus 101: class 103 has record length 60.
  const int32_t lengths[] = {8, 11, 60, 48, 96, 96, 96};
  for (int32_t cls = 101; cls <= 107; ++cls)
    EXPECT_EQ(gIdxLay.recordLength(cls), lengths[cls - 101]);
  EXPECT_EQ(gIdxLay.word(39), 0);
  EXPECT_EQ(gIdxLay.word(43), 27);
  EXPECT_EQ(gIdxLay.word(53), 12);
  EXPECT_EQ(gIdxLay.word(56), 2);
  EXPECT_EQ(gIdxLay.word(66), 6);
  EXPECT_EQ(gIdxLay.word(68), 20);
  EXPECT_EQ(gIdxLay.word(69), 10);
  EXPECT_EQ(gIdxLay.word(82), 0);
}

TEST_F(ModelStart, WindowSlotsSaveAndRestoreTheRegistryHead) {
  gRegHed.mode = 2;
  gRegHed.top = 3;
  gRegHed.file = 4;
  for (int32_t w = 1; w <= 6; ++w) {
    // Every word gets a distinct value: window 2 word 3 holds 203.
    for (int32_t k = 1; k <= 57; ++k) gRegHed.word(w, k) = 100 * w + k;
  }
  // Saving under key 9 records the registry file in the include table's first store file.
  saveWindow(9);
  EXPECT_EQ(gIncFtb.storeFile(1), 4);

  const RegHed saved = REGHED;
  gRegHed = {};
  gRegHed.word(1, 4) = -5;  // beyond the saved top: not touched by the restore
  restoreWindow(0);
  EXPECT_EQ(REGHED.mode, 0) << "key 0 does nothing";
  restoreWindow(8);
  EXPECT_EQ(REGHED.mode, 0) << "a key no slot holds does nothing";
  restoreWindow(9);
  EXPECT_EQ(REGHED.mode, 2);
  EXPECT_EQ(REGHED.top, 3);
  EXPECT_EQ(REGHED.file, 4);
  // Only words 1 to 3 of each window are compared, since the saved top is 3.
  for (int32_t w = 1; w <= 6; ++w) {
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(REGHED.word(w, k), saved.words[w - 1][k - 1]);
  }
  EXPECT_EQ(REGHED.word(1, 4), -5);
}

TEST_F(ModelStart, ResetEmptiesTheSavedRegistryHeads) {
  gRegHed.file = 6;
  saveWindow(5);
  EXPECT_EQ(gIncFtb.storeFile(1), 6);
  // The display reset must not empty the saved heads; only clearSavedRegistries sets the store
  // file back to 0.
  DSPRST(1, 0);
  EXPECT_EQ(gIncFtb.storeFile(1), 6) << "the display reset leaves the model database alone";
  clearSavedRegistries();
  EXPECT_EQ(gIncFtb.storeFile(1), 0);
}

TEST_F(ModelStart, SettingsReadTheModelCountsAndOffsets) {
  // Setting 5 answers 0 while word 61 is 999 and 1 once it reaches 1000; the last case keeps word
  // 61 at 0 with 9900 in word 11 and 100 in word 62.
  settings("Quorin.Zorlak.Neutral_file.Format: LOW\n");
  gModCnt.word(10) = 9000;
  gModCnt.word(11) = 100;
  gModCnt.word(61) = 999;
  gModCnt.word(62) = 0;
  EXPECT_EQ(settingInteger(5), 0);
  gModCnt.word(61) = 1000;
  EXPECT_EQ(settingInteger(5), 1);
  gModCnt.word(61) = 0;
  gModCnt.word(11) = 9900;
  gModCnt.word(62) = 100;
  EXPECT_EQ(settingInteger(5), 1) << "the element offset counts as well";
}

TEST_F(ModelStart, SettingsReadTheModelTolerance) {
  // With a tolerance of 0.5 in the geometry state, setting 12 answers 1.5; with none set it
  // answers 0.
  EXPECT_EQ(settingReal(12), 0.0f);
  gGeoSta.setReal(kGeoModelTolerance, 0.5f);
  EXPECT_EQ(settingReal(12), 1.5f);
}

}  // namespace
}  // namespace kvr
