// The tables through which the runtime reaches the subsystems above it: what goes through
// each slot, and what an empty slot does (the subsystem absent).
#include <gtest/gtest.h>

#include <vector>

#include "cmdstub.h"
#include "msgfixture.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/console.h"
#include "runtime/msgarg.h"
#include "runtime/modelstate.h"
#include "runtime/plotstate.h"
#include "runtime/pltops.h"
#include "plot/pltpar.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

std::vector<int32_t> gRecords;
int32_t gDatabaseEnds = 0;

void recordOpcode(int32_t opcode) { gRecords.push_back(opcode); }
void countDatabaseEnd() { ++gDatabaseEnds; }

// Each test changes the tables; the filled ones come back after it.
class Hooks : public test::MessageFixture {
 protected:
  void SetUp() override {
    MessageFixture::SetUp();
    command_.echo() = 1;
    gRecords.clear();
    gDatabaseEnds = 0;
  }
  void TearDown() override {
    gDispatcherHooks = savedDispatcher_;
    gCatalogueHooks = savedCatalogue_;
    gRunHooks = savedRun_;
    gPlotStateHooks = savedPlotState_;
    PLTDEV = {};
    PLTCAP = {};
    MessageFixture::TearDown();
  }

 private:
  DispatcherHooks savedDispatcher_ = gDispatcherHooks;
  CatalogueHooks savedCatalogue_ = gCatalogueHooks;
  RunHooks savedRun_ = gRunHooks;
  PlotStateHooks savedPlotState_ = gPlotStateHooks;

 protected:
  test::CommandStateStub command_;
};

// Without the floors above, every slot is empty.
TEST_F(Hooks, TheRuntimeAloneLeavesEveryTableEmpty) {
  EXPECT_EQ(gDispatcherHooks.record, nullptr);
  EXPECT_EQ(gDispatcherHooks.console, nullptr);
  EXPECT_EQ(gDispatcherHooks.graphics, nullptr);
  EXPECT_EQ(gModelStateHooks.highestNumbers, nullptr);
  EXPECT_EQ(gModelStateHooks.saveRegistry, nullptr);
  EXPECT_EQ(gCatalogueHooks.compose, nullptr);
  EXPECT_EQ(gRunHooks.endDatabase, nullptr);
  EXPECT_EQ(gMessageDatabaseHooks.entityLabel, nullptr);
  EXPECT_EQ(gMessageDatabaseHooks.dump, nullptr);
  EXPECT_EQ(gSettingsHooks.writtenHighest, nullptr);
}

// The operand goes into PLTPAR and one record to the dispatcher; the graphics close is
// held back in console mode only for X = 2.
TEST_F(Hooks, PlotRecordsOfTheRuntimeGoThroughTheDispatcherSlot) {
  gDispatcherHooks.record = recordOpcode;
  PLTOBJ(3);
  EXPECT_EQ(PLTPAR.objectKind, 3);
  PLTCOL(4);
  EXPECT_EQ(PLTPAR.colour, 4);
  PLTDEV.outputMode = kOutputConsole;
  GFXCLS(2);
  GFXCLS(1);
  PLTDEV.outputMode = kOutputGraphics;
  GFXRQ2(2);
  EXPECT_EQ(gRecords, (std::vector<int32_t>{kOpObjectKind, kOpColour, kOpClose, kOpClose}));
}

TEST_F(Hooks, WithoutADispatcherRecordsAreDroppedAndABoxAnswersNothing) {
  gDispatcherHooks = {};
  PLTPAR.answer = 5;
  PLTOBJ(7);
  EXPECT_EQ(PLTPAR.objectKind, 7);
  GFXCLS(1);
  FixedText title(8, "Title");
  FixedText text(8, "Text");
  EXPECT_EQ(MSGBOX(title, text, kIconError, kButtonsOk, 0), 0);
  LOGOPN(2, 1);
  EXPECT_EQ(PLTDEV.outputMode, kOutputNone);
}

// The plot state as the floors below see it: the words of the plot output's blocks while
// it is linked; the load values, and changes dropped, without it.
TEST_F(Hooks, ThePlotStateIsReadAndChangedThroughItsSlots) {
  PLTDEV.outputMode = kOutputGraphics;
  PLTDEV.device = 4;
  PLTDEV.rasterFormat = 1;
  PLTDEV.objectKind = 9;
  PLTDEV.recordCount = 2;
  PLTDEV.window = {1.0f, 679.0f, 2.0f, 480.0f};
  PLTDEV.coordMax = 100.0f;
  PLTPAR.outUnit = 6;
  PLTPAR.inUnit = 5;
  PLTCAP.word(8) = 3;
  EXPECT_EQ(plotOutputMode(), kOutputGraphics);
  EXPECT_EQ(plotDevice(), 4);
  EXPECT_EQ(plotRasterFormat(), 1);
  EXPECT_EQ(plotObjectKind(), 9);
  EXPECT_EQ(plotRecordCount(), 2);
  EXPECT_EQ(plotPage().xMax, 679.0f);
  EXPECT_EQ(plotPage().yMin, 2.0f);
  EXPECT_EQ(plotPage().coordMax, 100.0f);
  EXPECT_EQ(consoleOutputUnit(), 6);
  EXPECT_EQ(consoleInputUnit(), 5);
  EXPECT_EQ(plotCapabilityWord(8), 3);
  EXPECT_EQ(plotCapabilityWord(19), 0) << "beyond the description words";
  setPlotOperand(kOperandStatus, 11);
  setPlotOperand(4, 12);  // not one the floors below set
  EXPECT_EQ(PLTPAR.status, 11);
  EXPECT_EQ(PLTPAR.marker, 0);
  setPlotDevice(7);
  EXPECT_EQ(PLTDEV.device, 7);

  gPlotStateHooks = {};
  gDispatcherHooks.record = recordOpcode;
  EXPECT_EQ(plotOutputMode(), kOutputNone);
  EXPECT_EQ(plotDevice(), 0);
  EXPECT_EQ(plotRecordCount(), 0);
  EXPECT_EQ(plotPage().xMax, 0.0f);
  EXPECT_EQ(consoleOutputUnit(), 0);
  EXPECT_EQ(consoleInputUnit(), 0);
  EXPECT_EQ(plotCapabilityWord(8), 0);
  PLTOBJ(5);
  setPlotDevice(3);
  resetPlotDefaults();
  EXPECT_EQ(PLTPAR.objectKind, 0);
  EXPECT_EQ(PLTDEV.device, 7);
  EXPECT_EQ(PLTDEV.outputMode, kOutputGraphics);
  EXPECT_EQ(MSGBOX(FixedText(5, "Title"), FixedText(4, "Text"), kIconError, kButtonsOk, 0), 0);
  // The close is not held back: without the plot output there is no console mode.
  GFXCLS(2);
  EXPECT_EQ(gRecords, (std::vector<int32_t>{kOpObjectKind, kOpClose}));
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
