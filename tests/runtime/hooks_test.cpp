// SPDX-License-Identifier: MIT
// The tables through which the runtime reaches the subsystems above it: what goes through
// each slot, and what an empty slot does (the subsystem absent).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cmdstub.h"
#include "messages/own/hooks.h"
#include "modeldb/own/hooks.h"
#include "msgfixture.h"
#include "plot/own/hooks.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "plot/pltsta.h"
#include "runtime/cmdstate.h"
#include "runtime/console.h"
#include "runtime/hostcb.h"
#include "runtime/iomode.h"
#include "runtime/msgarg.h"
#include "runtime/msglin.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/console.h"
#include "runtime/own/iomode.h"
#include "runtime/own/replyb.h"
#include "runtime/pltops.h"
#include "runtime/replyb.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

std::vector<int32_t> gRecords;
std::vector<int32_t> gOperands;
int32_t gDatabaseEnds = 0;

void recordOpcode(int32_t opcode, int32_t operand) {
  gRecords.push_back(opcode);
  gOperands.push_back(operand);
}
void countDatabaseEnd() { ++gDatabaseEnds; }

// Each test changes the tables; the filled ones come back after it.
class Hooks : public test::MessageFixture {
 protected:
  void SetUp() override {
    MessageFixture::SetUp();
    gCommandEcho = 1;
    gRecords.clear();
    gOperands.clear();
    gDatabaseEnds = 0;
  }
  void TearDown() override {
    gDispatcherHooks = savedDispatcher_;
    gCatalogueHooks = savedCatalogue_;
    gRunHooks = savedRun_;
    gConsoleHooks = savedConsole_;
    gPltDev = {};
    gConsole = {};
    gPltCap = {};
    MessageFixture::TearDown();
  }

 private:
  DispatcherHooks savedDispatcher_ = gDispatcherHooks;
  CatalogueHooks savedCatalogue_ = gCatalogueHooks;
  RunHooks savedRun_ = gRunHooks;
  ConsoleHooks savedConsole_ = gConsoleHooks;

 protected:
  test::CommandStateStub command_;
};

// Without the floors above, every slot is empty but the plot output's stand-ins of this
// program (the console table, and the record slot that keeps the operands).
TEST_F(Hooks, TheRuntimeAloneLeavesEveryTableEmpty) {
  EXPECT_EQ(gDispatcherHooks.console, nullptr);
  EXPECT_EQ(gDispatcherHooks.graphics, nullptr);
  EXPECT_EQ(gCatalogueHooks.compose, nullptr);
  EXPECT_EQ(gRunHooks.endDatabase, nullptr);
  EXPECT_EQ(gMessageDatabaseHooks.dump, nullptr);
}

// Each record goes to the dispatcher slot with its operand; the graphics close is held
// back in console mode only for X = 2.
TEST_F(Hooks, PlotRecordsOfTheRuntimeGoThroughTheDispatcherSlot) {
  gDispatcherHooks.record = recordOpcode;
  PLTOBJ(3);
  PLTCOL(4);
  gConsole.outputMode = kOutputConsole;
  GFXCLS(2);
  GFXCLS(1);
  gConsole.outputMode = kOutputGraphics;
  GFXRQ2(2);
  EXPECT_EQ(gRecords, (std::vector<int32_t>{kOpObjectKind, kOpColour, kOpClose, kOpClose}));
  EXPECT_EQ(gOperands, (std::vector<int32_t>{3, 4, 0, 0}));
}

TEST_F(Hooks, WithoutADispatcherRecordsAreDroppedAndABoxAnswersNothing) {
  gDispatcherHooks = {};
  gPltPar.answer = 5;
  gPltPar.objectKind = 0;
  PLTOBJ(7);
  EXPECT_EQ(gPltPar.objectKind, 0) << "the operand is dropped with the record";
  GFXCLS(1);
  FixedText title(8, "Title");
  FixedText text(8, "Text");
  EXPECT_EQ(MSGBOX(title, text, kIconError, kButtonsOk, 0), 0);
  LOGOPN(2, 1);
  EXPECT_EQ(CONSOLE.outputMode, kOutputNone);
}

// The plot output puts the operand of a record into its word of PLTPAR; a status record
// goes only to a device whose description takes them.
TEST_F(Hooks, ThePlotOutputKeepsTheOperandOfARecord) {
  gPltPar.marker = 0;
  EXPECT_TRUE(putRecordOperand(kOpObjectKind, 9));
  EXPECT_TRUE(putRecordOperand(kOpColour, 6));
  EXPECT_TRUE(putRecordOperand(kOpMarker, 12));  // carries no operand of the floors below
  EXPECT_EQ(gPltPar.objectKind, 9);
  EXPECT_EQ(gPltPar.colour, 6);
  EXPECT_EQ(gPltPar.marker, 0);
  gPltPar.status = 0;
  gPltCap.word(8) = 0;
  EXPECT_FALSE(putRecordOperand(kOpStatus, 11));
  EXPECT_EQ(gPltPar.status, 0);
  gPltCap.word(8) = 3;
  EXPECT_TRUE(putRecordOperand(kOpStatus, 11));
  EXPECT_EQ(gPltPar.status, 11);
}

// The console words are the runtime's, changed through its operations; the box and the
// prompt go through the console table: without the plot output a box answers 0 and a
// prompt meets the end of input.
TEST_F(Hooks, TheConsoleWordsAreTheRuntimesAndTheBoxGoesThroughItsTable) {
  setConsoleOutput(kOutputGraphics, 6);
  EXPECT_EQ(CONSOLE.outputMode, kOutputGraphics);
  EXPECT_EQ(CONSOLE.outputUnit, 6);
  resetConsoleOutput(4);
  EXPECT_EQ(CONSOLE.outputMode, kOutputNone);
  EXPECT_EQ(CONSOLE.device, 4);
  EXPECT_EQ(CONSOLE.outputUnit, 6) << "the defaults keep the unit";
  gConsole.recordCount = 2;
  resetPlotRecordCount();
  EXPECT_EQ(CONSOLE.recordCount, 0);

  gConsoleHooks = {};
  gDispatcherHooks.record = recordOpcode;
  EXPECT_EQ(MSGBOX(FixedText(5, "Title"), FixedText(4, "Text"), kIconError, kButtonsOk, 0), 0);
  gReplyB.replyText().assign("stale");
  gIoMode.endOfInput = 0;
  EXPECT_EQ(consolePrompt(0, FixedText(1), FixedText(3, "?")), 0);
  EXPECT_TRUE(gReplyB.replyText().isBlank());
  EXPECT_EQ(IOMODE.endOfInput, 1);
  gIoMode.endOfInput = 0;
  // In console mode the close with X = 2 is held back; in graphics mode it is sent.
  gConsole.outputMode = kOutputConsole;
  GFXCLS(2);
  EXPECT_TRUE(gRecords.empty());
  gConsole.outputMode = kOutputGraphics;
  GFXCLS(2);
  EXPECT_EQ(gRecords, (std::vector<int32_t>{kOpClose}));
  gPltDev = {};
  gPltPar = {};
  gConsole = {};
}

// A message line goes to the writer the plot output's last object kind chooses, and to
// WRTLIN without the plot output.
std::vector<std::pair<LineWriter, int32_t>> gWriters;
void recordWriter(LineWriter writer, int32_t flag, FText) { gWriters.emplace_back(writer, flag); }

TEST_F(Hooks, AMessageLineGoesToTheWriterOfTheLastObjectKind) {
  setLineWriterObserver(recordWriter);
  const int32_t flag = IOMODE.inputMode == 1 ? 0 : 1;
  const std::pair<int32_t, std::pair<LineWriter, int32_t>> cases[] = {
      {0, {LineWriter::WRTLIN, flag}}, {1, {LineWriter::WRTLN1, 1}},
      {8, {LineWriter::WRTLN8, flag}}, {9, {LineWriter::WRTLIN, flag}}};
  for (const auto& [kind, writer] : cases) {
    gWriters.clear();
    gPltDev.objectKind = kind;  // as the plot output's opcode 25 leaves it
    MSGWRT(FixedText(4, "line"), 4);
    EXPECT_EQ(gWriters, (std::vector<std::pair<LineWriter, int32_t>>{writer})) << kind;
  }
  gWriters.clear();
  gConsoleHooks.messageLine = nullptr;
  MSGWRT(FixedText(4, "line"), 4);
  EXPECT_EQ(gWriters, (std::vector<std::pair<LineWriter, int32_t>>{{LineWriter::WRTLIN, flag}}));
  setLineWriterObserver(nullptr);
  gPltDev = {};
  gPltPar = {};
  gConsole = {};
}

TEST_F(Hooks, WithoutACatalogueAPostedMessageStaysQueued) {
  gCatalogueHooks = {};
  MSGQIN(13, 3);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(MSGARG.number(), 13);
  EXPECT_EQ(MSGARG.count(), 1);
  EXPECT_EQ(MSGARG.value(1), 3);
}

TEST_F(Hooks, TheRunsEndAsksTheDatabaseSlotOnceAndGoesOnWithoutIt) {
  gRunHooks.endDatabase = countDatabaseEnd;
  STOPRN(0);
  EXPECT_EQ(gDatabaseEnds, 1);
  gRunHooks = {};
  STOPRN(0);
  EXPECT_EQ(gDatabaseEnds, 1);
}

}  // namespace
}  // namespace kvr
