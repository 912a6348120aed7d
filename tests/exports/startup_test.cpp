// SPDX-License-Identifier: MIT
#include "runtime/startup.h"

#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <string>
#include <vector>

#include "../runtime/consolefixture.h"
#include "geometry/geocon.h"
#include "geometry/own/geocon.h"
#include "kvr7dbio.h"
#include "modeldb/corsto.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbhold.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbwords.h"
#include "modeldb/geosta.h"
#include "modeldb/idpack.h"
#include "modeldb/idxlay.h"
#include "modeldb/incftb.h"
#include "modeldb/modcon.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/own/idxlay.h"
#include "modeldb/own/incftb.h"
#include "modeldb/own/modcon.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltopt.h"
#include "plot/own/pltpar.h"
#include "plot/pltdef.h"
#include "plot/pltdsp.h"
#include "plot/pltopt.h"
#include "runtime/chrset.h"
#include "runtime/codtxt.h"
#include "runtime/console.h"
#include "runtime/dattim.h"
#include "runtime/displaystate.h"
#include "runtime/eltnam.h"
#include "runtime/fouvre.h"
#include "runtime/interrupt.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/machcn.h"
#include "runtime/msgarg.h"
#include "runtime/own/console.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/eltnam.h"
#include "runtime/own/interrupt.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/machcn.h"
#include "runtime/own/msgarg.h"
#include "runtime/slttab.h"
#include "runtime/sysini.h"

namespace kvr {
namespace {

// dll_vrpre answers the library's own version, the one kvr7dbio.h states, whatever the
// version words of the start-up hold (they are the version texts'), with no letter.
TEST(Vrpre, AnswersTheLibrarysVersionBeforeAndAfterInitialisation) {
  // The expected value is (10 * version number + release number) / 10000, where the version number
  // is 10 * major + minor and the release number is the patch. For 0.1.0 that gives (10 * 1 + 0) /
  // 10000 = 0.001.
  const float want = static_cast<float>(100 * KVR7DBIO_VERSION_MAJOR + 10 * KVR7DBIO_VERSION_MINOR +
                                        KVR7DBIO_VERSION_PATCH) /
                     10000.0f;
  // A fixed clock makes the six date and time words predictable. They come back as day, month,
  // year, hour, minute and second, here 29, 2, 2024, 13, 5, 9.
  setClockOverride(LocalTime{2024, 2, 29, 13, 5, 9});
  // The same answer is required both before and after INICON. This shows that dll_vrpre does not
  // depend on what the start-up writes into IOMODE.
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "after INICON" : "before INICON");
    // Each pass starts from zeroed IOMODE words. That is why the check that the version word is
    // still 0 after the call means anything.
    gIoMode = {};
    if (started) {
      INICON();
      EXPECT_EQ(IOMODE.release, 1);
      EXPECT_EQ(IOMODE.databaseConstant, 5000);
    }
    int32_t v[6] = {};
    float version = -1.0f;
    int32_t letter = 0;
    dll_vrpre(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &version, &letter);
    EXPECT_EQ((std::vector<int32_t>{v, v + 6}), (std::vector<int32_t>{29, 2, 2024, 13, 5, 9}));
    EXPECT_EQ(version, want);
    EXPECT_EQ(letter, 0x20202020);
    // INICON sets release 1 and the database constant, yet the version word stays 0. The version
    // reported above therefore cannot have come from IOMODE.
    EXPECT_EQ(IOMODE.version, 0) << "the version texts' word is left as it was";
  }
  // The real clock and empty IOMODE words are put back so that later tests do not inherit this
  // state.
  setClockOverride(std::nullopt);
  gIoMode = {};
  // 0.1.0 as the encoding has it: version number 1, release number 0.
  EXPECT_EQ(libraryVersionNumber(), 10 * KVR7DBIO_VERSION_MAJOR + KVR7DBIO_VERSION_MINOR);
  EXPECT_EQ(libraryReleaseNumber(), KVR7DBIO_VERSION_PATCH);
}

// Each case encodes (10 * version + release) / 10000 as the value. Letter index 1 maps to 'A' and
// 26 to 'Z'. Index 0, 27 and -1 all give the blank code.
TEST(Vrpre, TheEncodingOfNumbersAndLetters) {
  struct Case {
    int32_t version;
    int32_t release;
    int32_t index;
    float value;
    int32_t letter;
  };
  const Case cases[] = {
      {0, 1, 0, 0.0001f, kBlankCode},          // release 1 of version 0, no letter
      {93, 3, 1, 933.0f / 10000.0f, codeOf('A')},
      {140, 2, 2, 1402.0f / 10000.0f, codeOf('B')},
      {1, 0, 26, 0.001f, codeOf('Z')},
      {1, 0, 27, 0.001f, kBlankCode},  // no 27th capital
      {1, 0, -1, 0.001f, kBlankCode},
  };
  for (const Case& c : cases) {
    float version = -1.0f;
    int32_t letter = 0;
    // Worked case: version 140, release 2, index 2 gives (1400 + 2) / 10000 = 0.1402 and the
    // letter 'B'.
    encodeVersion(c.version, c.release, c.index, version, letter);
    EXPECT_EQ(version, c.value) << c.version << " " << c.release;
    EXPECT_EQ(letter, c.letter) << c.index;
  }
}

TEST(Sighnd, AnInterruptGivesTheFlagTheValueWord) {
  // The previous SIGINT action is saved so it can be put back at the end. Without that, later
  // tests would run with the handler that SIGSET installs.
  struct sigaction previous {};
  ::sigaction(SIGINT, nullptr, &previous);
  gIntrpt.flag = 3;
  gIntrpt.value = 7;
  // SIGSET clears the flag (3 becomes 0) and installs a handler that copies gIntrpt.value into the
  // flag when SIGINT arrives.
  SIGSET();
  EXPECT_EQ(gIntrpt.flag, 0);
  std::raise(SIGINT);
  EXPECT_EQ(gIntrpt.flag, 7);
  // The handler stays installed for the next interrupt.
  gIntrpt.flag = 0;
  std::raise(SIGINT);
  EXPECT_EQ(gIntrpt.flag, 7);
  ::sigaction(SIGINT, &previous, nullptr);
  resetInterrupt();
}

TEST(Viewid, BothViewMatricesBecomeTheIdentity) {
  // Both an off-diagonal entry and a diagonal entry are spoiled, so the check proves every entry
  // of both matrices is rewritten.
  gViewMt.view[1][2] = 5.0f;
  gViewMt.view2[3][3] = 0.0f;
  VIEWID();
  for (const Matrix4* m : {&VIEWMT.view, &VIEWMT.view2}) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_EQ((*m)[i][j], i == j ? 1.0f : 0.0f);
    }
  }
}

TEST(Optrst, ClearsTheTablesAndSetsTheSwitches) {
  // Entries deep in each table are set to 7. This shows OPTRST clears all of each table, not just
  // its start.
  gDspOpt.records[4][49][98] = 7;
  gDspOpt.words[2][3] = 7;
  gDspOpt.records11[10][0] = 7;
  OPTRST();
  EXPECT_EQ(DSPOPT.records[4][49][98], 0);
  EXPECT_EQ(DSPOPT.words[2][3], 0);
  EXPECT_EQ(DSPOPT.records11[10][0], 0);
  for (int32_t s : DSPOPT.switches) EXPECT_EQ(s, 1);
  for (int32_t s : DSPOPT.list) EXPECT_EQ(s, 1);
}

TEST(Setdef, IndexPageSize) {
  // Slot 2's unit and free-list head are set first, so their zeroing by SETDEF is visible. Slot 1
  // must come out with page size 100.
  gDbFiles.slot(2).unit = 8;
  gDbFiles.slot(2).freeHead = 3;
  SETDEF();
  EXPECT_EQ(DBFILES.slot(1).pageSize, 100);
  EXPECT_EQ(DBFILES.slot(2).unit, 0);
  EXPECT_EQ(DBFILES.slot(2).freeHead, 0);
  // The unit table is cleared so later tests start without unit state from this one.
  gIoUnit = {};
}

TEST(Vwpset, ViewportsTakeTheTitleAndTheCurrentDirectory) {
  // The viewport's directory text is compared with this temporary directory. The test therefore
  // relies on TempDir making it the current directory.
  test::TempDir dir;
  gVwpTab = {};
  // The title cycles through 'a' to 'z' over 50 words. Because 19 % 26 = 19, name[19] holding 't'
  // shows the title words are copied in order through at least the twentieth.
  for (int32_t k = 0; k < 50; ++k)
    gDspSta.state.title[static_cast<size_t>(k)] = codeOf('a' + k % 26);
  // Operation 3 on viewport 2 marks it in use and copies in both the title and the current
  // directory.
  VWPSET(3, 2, 0);
  Viewport& p = gVwpTab.viewport(2);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.name[0], codeOf('a'));
  EXPECT_EQ(p.name[19], codeOf('t'));
  EXPECT_EQ(p.directoryText().trimmed(), dir.path().string());
  // Operation 4 copies source viewport 2 into target viewport 0: status and name match.
  VWPSET(4, 0, 2);
  EXPECT_EQ(gVwpTab.viewport(0).status, 1);
  EXPECT_EQ(gVwpTab.viewport(0).name, p.name);
  // Operation 1 empties viewport 2: status 0, blank name and blank directory.
  VWPSET(1, 2, 0);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.name[0], kBlankCode);
  EXPECT_TRUE(p.directoryText().isBlank());
  // Operation 5 (status 3) and operation 6 (status 4) change only the status. The name stays blank
  // from the previous clear.
  VWPSET(5, 2, 0);
  EXPECT_EQ(p.status, 3);
  EXPECT_EQ(p.name[0], kBlankCode);
  VWPSET(6, 2, 0);
  EXPECT_EQ(p.status, 4);
  // Out-of-range target and source numbers must be ignored. Only viewport 1 is checked, and it
  // must still be unused.
  VWPSET(2, 5, 0);   // no viewport 5
  VWPSET(4, 1, -1);  // nor a source -1
  EXPECT_EQ(gVwpTab.viewport(1).status, 0);
  gVwpTab = {};
  gDspSta = {};
}

using Logopn = test::ConsoleFixture;

TEST_F(Logopn, TheConsoleModeOpensTheConsole) {
  // Plot parameters and console words are cleared first, so every value checked below comes from
  // LOGOPN alone.
  gPltPar = {};
  gConsole = {};
  // Console mode writes on unit 6 and reads on unit 5. It sets up the device as "Alpha", with a
  // 679 by 480 page and 96 by 53 character cells.
  LOGOPN(1, 1);
  EXPECT_EQ(CONSOLE.outputMode, kOutputConsole);
  EXPECT_EQ(CONSOLE.outputUnit, 6);
  EXPECT_EQ(gPltPar.inUnit, 5);
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "Alpha");
  EXPECT_EQ(gPltCap.xMax, 679.0f);
  EXPECT_EQ(gPltCap.yMax, 480.0f);
  EXPECT_EQ(gPltDev.cellsAcross, 96);
  EXPECT_EQ(gPltDev.cellsDown, 53);
}

// A close request reaches the console only where it is sent: a console record while the
// graphics record count is set stops the process, which makes the request visible.
TEST_F(Logopn, TheCloseRequestSparesTheConsoleOnlyForTwo) {
  // The trap turns a stop into a StopCalled exception, so the stop in GFXCLS(1) can be caught
  // instead of ending the test run.
  test::StopTrap trap;
  LOGOPN(1, 1);
  // A nonzero record count is what makes a console-bound close request stop the process. Requests
  // with argument 2 must not reach it.
  gConsole.recordCount = 1;
  EXPECT_NO_THROW(GFXCLS(2));
  EXPECT_NO_THROW(GFXRQ2(2));
  EXPECT_THROW(GFXCLS(1), test::StopCalled);
}

class Dsprst : public ::testing::Test {
 protected:
  // Both set-up and tear-down reset the slot table and display state. Each test starts with no
  // saved slots and leaves none behind.
  void SetUp() override { DSPRST(1, 0); }
  void TearDown() override { DSPRST(1, 0); }
  static int32_t slotOf(int32_t key) {
    int32_t s = 0;
    // SLTFND leaves 0 when no slot holds the key, as the evicted key 1 shows below.
    SLTFND(key, s);
    return s;
  }
};

TEST_F(Dsprst, AKeySavedTwiceKeepsItsSlot) {
  // Saving an existing key again reuses its slot. It neither takes a second slot nor ages it, so
  // the count stays 1 and the age stays 1.
  DSPRST(3, 7);
  DSPRST(3, 7);
  EXPECT_EQ(SLTTAB.count, 1);
  EXPECT_EQ(slotOf(7), 1);
  EXPECT_EQ(SLTTAB.age(1), 1);
}

TEST_F(Dsprst, AFullTableReusesTheSlotSavedLongestAgo) {
  // Twenty saves fill the table. Key 1, saved first, carries the greatest age, 20.
  for (int32_t key = 1; key <= 20; ++key) DSPRST(3, key);
  EXPECT_EQ(SLTTAB.count, 20);
  EXPECT_EQ(SLTTAB.age(slotOf(1)), 20);
  // With the table full, key 21 takes slot 1, the one saved longest ago. Key 1 is dropped and the
  // new entry's age starts at 1.
  DSPRST(3, 21);
  EXPECT_EQ(slotOf(21), 1);
  EXPECT_EQ(slotOf(1), 0);
  EXPECT_EQ(SLTTAB.count, 20);
  EXPECT_EQ(SLTTAB.age(1), 1);
  // Key 2 is now the oldest, so it goes next.
  DSPRST(3, 22);
  EXPECT_EQ(slotOf(22), 2);
  EXPECT_EQ(SLTTAB.count, 20);
  // Saving a slot again makes it the youngest and ages only the younger ones.
  DSPRST(3, 20);
  EXPECT_EQ(SLTTAB.age(slotOf(20)), 1);
  EXPECT_EQ(SLTTAB.age(slotOf(22)), 2);
  EXPECT_EQ(SLTTAB.age(slotOf(21)), 3);
  EXPECT_EQ(SLTTAB.age(slotOf(3)), 20);
}

TEST_F(Dsprst, RestoreBringsBackTheSavedView) {
  gDspSta.state.view = {10.0f, 20.0f, 30.0f};
  // The view's third field is its distance, 30 here. It is saved under key 9 and then cleared, so
  // only a restore can bring it back.
  DSPRST(3, 9);
  gDspSta.state.view = {};
  DSPRST(4, 0);
  EXPECT_EQ(DSPSTA.state.view.distance, 0.0f) << "key 0 does nothing";
  DSPRST(4, 8);
  EXPECT_EQ(DSPSTA.state.view.distance, 0.0f) << "a key no slot holds does nothing";
  DSPRST(4, 9);
  EXPECT_EQ(DSPSTA.state.view.distance, 30.0f);
}

TEST_F(Dsprst, KeyZeroSavesNothing) {
  // Key 0 is refused for saving. No slot is counted and slot 1's key stays 0.
  DSPRST(3, 0);
  EXPECT_EQ(SLTTAB.count, 0);
  EXPECT_EQ(SLTTAB.key(1), 0);
}

TEST_F(Dsprst, ResetBlanksTheDisplayStateAndEmptiesTheSlots) {
  // A saved slot plus nonzero display, selection, work-text and window data are all set up. This
  // makes it possible to check that reset clears each of them.
  DSPRST(3, 5);
  gDspSta.state.windowDefaults = {1, 1, 1};
  gDspSta.state.title[3] = codeOf('X');
  gDspSel.counts[4] = 9;
  gDspSl2.count = 1;
  gDspSl2.setNumber(1) = 3;
  gDspSta.state.workText(2).assign("work");
  // After the reset the window defaults return to 5, 4, 0. The current slot is 0 and the companion
  // word is 1.
  DSPRST(1, 0);
  EXPECT_EQ(SLTTAB.count, 0);
  EXPECT_EQ(SLTTAB.key(1), 0);
  EXPECT_EQ(SLTTAB.current, 0);
  EXPECT_EQ(SLTTAB.companion, 1);
  EXPECT_EQ(DSPSTA.state.windowDefaults, (std::array<int32_t, 3>{5, 4, 0}));
  EXPECT_EQ(DSPSTA.state.title[3], kBlankCode);
  EXPECT_EQ(gDspSel.counts[4], 0);
  EXPECT_EQ(DSPSL2.count, 0);
  EXPECT_EQ(DSPSL2.setNumber(1), 0);
  EXPECT_TRUE(gDspSta.state.workText(2).isBlank());
  EXPECT_TRUE(gWinSta.slot(1).state.workText(1).isBlank());
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

// Start-up with no settings but those a test writes.
class StartupSettings : public test::SettingsFixture {
 protected:
  void TearDown() override {
    // SIGINT is put back to its default because GFXDEF installs the interrupt handler, as the
    // writing-road test shows. Later tests must not inherit that handler.
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    ::sigaction(SIGINT, &dflt, nullptr);
    gPltOpt = {};
    gIoMode = {};
    gDspSta = {};
    SettingsFixture::TearDown();
  }
  // The start-up reads its settings from quorin.ini in the fixture directory. A test changes what
  // PLTFMT and GFXDEF see by rewriting this file.
  void settings(const std::string& lines) { test::writeFile(dir.file("quorin.ini"), lines); }
};

// The runtime's start-up beside the model database: the window slots that the model
// database saves its registry head with.
class ModelStateSlots : public StartupSettings {
 protected:
  void SetUp() override {
    StartupSettings::SetUp();
    // The registry head is saved here and restored in TearDown. The saved window registries are
    // cleared both times so that each test begins and ends with none.
    savedRegistry_ = REGHED;
    DSPRST(1, 0);
    clearSavedRegistries();
  }
  void TearDown() override {
    gRegHed = savedRegistry_;
    DSPRST(1, 0);
    clearSavedRegistries();
    StartupSettings::TearDown();
  }

 private:
  RegHed savedRegistry_;
};

TEST_F(ModelStateSlots, EmptySlotsLeaveOutTheUpperFloorsWords) {
  gMachCn.word(14) = 0;
  MDLCON();
  SETDEF();
  // Saving and restoring key 7 run while the saved registries are empty. The runtime words checked
  // below must still hold their start values.
  DSPRST(3, 7);
  DSPRST(4, 7);
  DSPRST(1, 0);
  EXPECT_EQ(MACHCN.word(14), 15000) << "the runtime's own words are set all the same";
  EXPECT_EQ(DBFILES.slot(1).pageSize, 100);
  gIoUnit = {};
}

// The runtime's start-up sets its own words only: each road's start resets the model
// database's and the geometry kernel's words itself. The model database saves and
// restores its registry head with the window slot the display state's routine picks; the
// runtime's resets leave the saved heads alone.
TEST_F(ModelStateSlots, StartUpLeavesTheUpperFloorsAndWindowSlotsCallTheirSlots) {
  const auto modcon = MODCON;
  const auto geocon = GEOCON;
  const IdxLay idxlay = gIdxLay;
  gModCon.word(1) = 77;
  gGeoCon.word(1) = 78;
  gIdxLay.word(39) = 79;
  MDLCON();
  SETDEF();
  EXPECT_EQ(MODCON.word(1), 77);
  EXPECT_EQ(GEOCON.word(1), 78);
  EXPECT_EQ(gIdxLay.word(39), 79);
  gModCon = modcon;
  gGeoCon = geocon;
  gIdxLay = idxlay;
  gRegHed.file = 41;
  // Key 7 is saved twice, with file 41 and then 43, and key 8 once with 42. Slot 1 ends up holding
  // 43, slot 2 holds 42 and slot 3 stays empty.
  saveWindow(7);
  gRegHed.file = 42;
  saveWindow(8);
  gRegHed.file = 43;
  saveWindow(7);
  EXPECT_EQ(gIncFtb.storeFile(1), 43) << "key 7 keeps its slot";
  EXPECT_EQ(gIncFtb.storeFile(2), 42);
  EXPECT_EQ(gIncFtb.storeFile(3), 0);
  restoreWindow(8);
  EXPECT_EQ(REGHED.file, 42);
  gRegHed.file = 44;
  // Keys 9 and 0 find no slot, so the file word stays at 44.
  restoreWindow(9);  // a key no slot holds restores nothing
  restoreWindow(0);
  EXPECT_EQ(REGHED.file, 44);
  // Operations 2 and 1 of the display-state routine must neither restore a registry head nor
  // overwrite a saved one.
  DSPRST(2, 0);
  DSPRST(1, 0);
  EXPECT_EQ(REGHED.file, 44) << "a reset restores nothing";
  EXPECT_EQ(gIncFtb.storeFile(1), 43) << "a reset saves nothing";
  EXPECT_EQ(gIncFtb.storeFile(2), 42);
  gIoUnit = {};
}

TEST_F(StartupSettings, MdlconSetsTheRuntimeStartWords) {
  // Words 1 and 30 are set to 1 first to show that MDLCON clears them. After the call every word
  // is 0 except word 3, which holds 3.
  gMsgArg.word(1) = 1;
  gMsgArg.word(30) = 1;
  MDLCON();
  // The loop covers all kWords message words. This catches any word left unset as well as any word
  // set wrongly.
  for (int32_t k = 1; k <= MsgArg::kWords; ++k) EXPECT_EQ(MSGARG.word(k), k == 3 ? 3 : 0) << k;
  EXPECT_EQ(DSPSTA.state.title[49], kBlankCode);
  EXPECT_EQ(MACHCN.word(14), 15000);
  EXPECT_EQ(MACHCN.word(15), 9);
  EXPECT_EQ(gEltNam.count, 31);
  EXPECT_EQ(gDspSel.itemCount, 31);
  EXPECT_EQ(DSPSL2.count, 0);
  EXPECT_EQ(gEltNam.splineAngleTolerance, 0.0f);
}

TEST_F(StartupSettings, MdlconPacksTheElementNamesListByList) {
  MDLCON();
  FixedText names(4 * EltNam::kNameWords);
  // The names are packed four characters to a word. A4TXT unpacks the whole table into one text,
  // so the expected string checks every name in its order.
  A4TXT(gEltNam.names, 4 * EltNam::kNameWords, names);
  EXPECT_EQ(std::string(names.view()),
            "BE2 BE3 BE4 BE5 P-ELTR3 ----QU4 ----TR6 QU7 QU8 QU9 PE6 TE4 HE8 PE15HE16TE10HE20"
            "HE27TR9 QU12TR12QU16TR15    TE16PE24HE32IP11IL22IL32IL33IL44IL55IS33IS44IS84"
            "IS66IS88SP8  SP10   ALL     SUP ");
  FixedText kinds(4 * EltNam::kKindCodes);
  A4TXT(gEltNam.kindCodes, 4 * EltNam::kKindCodes, kinds);
  EXPECT_EQ(std::string(kinds.view()),
            "T   G   M   P   L   S   B   SH  E   N   CS  LO  MA  "
            "CO  PH  SE  ET  FE  D   ME  xxxxEQ  AX  PA  xxxx");
  EXPECT_EQ(gEltNam.blank, kBlankCode);
}

TEST_F(StartupSettings, DatabaseStartValuesFollowTheUnitSlots) {
  // SYSINI runs before MDLCON because the database start values are taken after the unit slots
  // that SYSINI sets up.
  SYSINI();
  MDLCON();
  EXPECT_EQ(DBPARM.formatCode, 9071);
  EXPECT_EQ(DBPARM.pageFactor1, 2000);
  EXPECT_EQ(DBPARM.pageFactor2, 1);
  EXPECT_EQ(DBPARM.type18Unit, 22);
  EXPECT_EQ(DBPARM.pageHeaderLength, 4);
  EXPECT_EQ(DBPARM.bufferSize, 4000);
}

TEST_F(StartupSettings, SplineTolerancesComeFromTheMeshSettings) {
  // The host's resource reader answers nothing here, so both keep their default.
  gEltNam.splineAngleTolerance = 5.0f;
  gEltNam.splineWarpTolerance = 5.0f;
  MDLCON();
  EXPECT_EQ(gEltNam.splineAngleTolerance, 0.0f);
  EXPECT_EQ(gEltNam.splineWarpTolerance, 0.0f);
}

TEST_F(StartupSettings, PltfmtDecodesThePlotterFormat) {
  struct Case {
    std::string value;
    int32_t device;
    int32_t colour;  // the HP-GL/2 colour switch afterwards (starting at 5)
  };
  // Matching ignores case, since "hpgl2 colour" and "HPGL2 Mono" both give 8. "TIFF " gives 12 but
  // "Tiff file" gives 1, and an empty setting also gives 1. Only the HP-GL/2 cases change the
  // colour switch: -1 for colour, 0 for mono.
  const Case cases[] = {
      {"hpgl2 colour", 8, -1}, {"HPGL2 Mono", 8, 0}, {"TIFF ", 12, 5},  {"Tiff file", 1, 5},
      {"CGM", 10, 5},          {"", 1, 5},           {"Neutral", 1, 5}, {"postscript COLOUR", 4, 5},
      {"Hardcopy", 11, 5},     {"Deskjet", 9, 5},    {"HPGL", 7, 5},
  };
  for (const Case& c : cases) {
    // An empty value writes an empty settings file, so PLTFMT finds no plotter key at all.
    settings(c.value.empty() ? "" : "Quorin.*.PLOTS.DefaultPlotter: " + c.value + "\n");
    // The colour switch is reset to 5 on every pass. Any change PLTFMT makes is then visible, and
    // no case inherits a value from the one before.
    gPltOpt.word(kOptHpgl2Colour) = 5;
    int32_t device = -1;
    PLTFMT(device);
    EXPECT_EQ(device, c.device) << c.value;
    EXPECT_EQ(gPltOpt.word(kOptHpgl2Colour), c.colour) << c.value;
  }
}

// The writing road's start words: the runtime's (GFXDEF), the database's and the plot
// output's.
TEST_F(StartupSettings, WritingStartResetsInputPlotAndInterruptWords) {
  // Every word below is given a non-start value first, so each reset done by the three calls can
  // be seen.
  gIoMode.inputUnit = 12;
  gIoMode.inputMode = 1;
  gPltDev.openState1 = 2;
  gConsole.outputMode = kOutputConsole;
  gIntrpt.value = 4;
  gIntrpt.flag = 4;
  gDbLevl.lockHolder = 1234;
  const int32_t wordsPerReal = MACHCN.word(kMachWordsPerReal);
  gMachCn.word(kMachWordsPerReal) = 2;  // the node entry length follows the words per REAL
  // BUFFERED path tracking gives pathTracking 2, and the CGM plotter gives console device 10. With
  // no settings, as in the next test, both come out as 1.
  settings("Quorin.Telvora.P-TRACK.ALGORITHM: BUFFERED\nQuorin.*.PLOTS.DefaultPlotter: CGM\n");
  GFXDEF();
  resetDatabaseWords();
  resetPlotDefaults();
  EXPECT_EQ(IOMODE.inputUnit, 5);
  EXPECT_EQ(IOMODE.inputMode, 0);
  EXPECT_EQ(gPltOpt.word(1), -1);
  EXPECT_EQ(gPltOpt.word(2), 1);
  EXPECT_EQ(gPltOpt.word(3), 4);
  EXPECT_EQ(gPltOpt.word(4), 120);
  EXPECT_EQ(gPltOpt.word(15), 1);
  EXPECT_EQ(gPltOpt.word(17), 100);
  EXPECT_EQ(gPltOpt.word(19), 5001);
  EXPECT_EQ(gPltOpt.word(33), 2000);
  EXPECT_EQ(gPltDev.openState1, 1);
  EXPECT_EQ(gPltDev.openState2, 1);
  EXPECT_EQ(CONSOLE.outputMode, 0);
  EXPECT_EQ(gPltDev.plotFileDevice, 1);
  EXPECT_EQ(CONSOLE.device, 10);
  EXPECT_EQ(DSPSTA.pathTracking, 2);
  EXPECT_EQ(gIntrpt.value, 0);
  EXPECT_EQ(gIntrpt.flag, 0);
  EXPECT_EQ(DSPSTA.state.windowDefaults, (std::array<int32_t, 3>{5, 4, 0}));
  EXPECT_EQ(DSPSTA.validitySelectors, (std::array<int32_t, 4>{1, 2, 8, 10}));
  EXPECT_EQ(gViewDf.angle, 30.0f);
  int32_t holder = 0;
  // DBLOCK reports holder 0, which shows resetDatabaseWords dropped the holder 1234.
  DBLOCK(1, holder);
  EXPECT_EQ(holder, 0) << "the lock holder is forgotten";
  EXPECT_EQ(DBLEVL.currentTypeCode, 5006);
  EXPECT_EQ(DBLEVL.pageHeaderWords, 38);
  EXPECT_EQ(DBLEVL.nodeEntryWords, 10);
  gMachCn.word(kMachWordsPerReal) = wordsPerReal;

  // GFXDEF has installed the interrupt handler. Each SIGINT copies the value word 7 into the flag,
  // and the handler stays in place for the second one.
  gIntrpt.value = 7;
  std::raise(SIGINT);
  EXPECT_EQ(gIntrpt.flag, 7);
  gIntrpt.flag = 0;
  std::raise(SIGINT);
  EXPECT_EQ(gIntrpt.flag, 7);
}

TEST_F(StartupSettings, PlotDefaultsCentreTheViewOnThePageAsItStands) {
  // The centre is the middle of the window: (1 + 679) / 2 = 340 and (1 + 480) / 2 = 240.5. The
  // distance is 2 * 32767 = 65534.
  gPltDev.window = {1.0f, 679.0f, 1.0f, 480.0f};
  gPltDev.coordMax = 32767.0f;
  GFXDEF();
  resetPlotDefaults();
  EXPECT_EQ(DSPSTA.state.view.centreX, 340.0f);
  EXPECT_EQ(DSPSTA.state.view.centreY, 240.5f);
  EXPECT_EQ(DSPSTA.state.view.distance, 65534.0f);
  // A second run with no settings written gives path tracking 1 and console device 1.
  GFXDEF();
  resetPlotDefaults();
  EXPECT_EQ(DSPSTA.pathTracking, 1);
  EXPECT_EQ(CONSOLE.device, 1);
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

using Roads = test::ConsoleFixture;

// The start-up sequences of the two roads leave the console ready for a dialogue.
TEST_F(Roads, BothRoadsStartWithTheConsoleReady) {
  struct sigaction previous {};
  ::sigaction(SIGINT, nullptr, &previous);
  for (int32_t road = 1; road <= 2; ++road) {
    // Each road starts on a fresh console, so the prompt searched for below can only have been
    // written by that road's message box.
    freshConsole();
    SYSINI();
    CHRSET();
    int32_t status = -1;
    if (road == 1) {
      gPltDev.openState1 = 2;  // left by an earlier session: the writing road resets it
      gPltDev.openState2 = 2;
      INICON();
      GFXDEF();
      resetPlotDefaults();
      LOGOPN(1, 1);
      SETDEF();
      VIEWID();
    } else {
      // Road 2 connects units 1 and 2 through FOUVRE before it opens the console. Unit 1 must then
      // be marked open.
      MDLCON();
      USEMPT();
      FOUVRE(1, {}, 0, 1, 1, status);
      FOUVRE(2, {}, 0, 1, 1, status);
      LOGOPN(1, 1);
      DSPRST(1, 0);
      EXPECT_EQ(IOUNIT.openFlag(1), 1);
    }
    EXPECT_EQ(CONSOLE.outputMode, kOutputConsole) << road;
    EXPECT_EQ(gPltCap.deviceName().trimmed(), "Alpha") << road;
    // The reply is queued before MSGBOX reads it. "y" must give answer 1, and the Yes/No prompt
    // with its "No" default must appear in the output.
    replies("y\n");
    EXPECT_EQ(MSGBOX(FixedText(4, "Road"), FixedText(8, "Go on?"), 3, 3, 2), 1) << road;
    EXPECT_NE(output().find(" > Yes/No ? [No] : "), std::string::npos) << road;
  }
  ::sigaction(SIGINT, &previous, nullptr);
  gPltOpt = {};
}

}  // namespace
}  // namespace kvr
