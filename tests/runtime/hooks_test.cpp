// The tables through which the runtime reaches the subsystems above it: what goes through
// each slot, and what an empty slot does (the subsystem absent).
#include <gtest/gtest.h>

#include <vector>

#include "msgfixture.h"
#include "runtime/console.h"
#include "runtime/msgarg.h"
#include "runtime/pltdev.h"
#include "runtime/pltops.h"
#include "runtime/pltpar.h"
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
    SYNSTA.echo = 1;
    gRecords.clear();
    gDatabaseEnds = 0;
  }
  void TearDown() override {
    gDispatcherHooks = savedDispatcher_;
    gCatalogueHooks = savedCatalogue_;
    gRunHooks = savedRun_;
    PLTDEV = {};
    MessageFixture::TearDown();
  }

 private:
  DispatcherHooks savedDispatcher_ = gDispatcherHooks;
  CatalogueHooks savedCatalogue_ = gCatalogueHooks;
  RunHooks savedRun_ = gRunHooks;
};

// Without the floors above, every slot is empty.
TEST_F(Hooks, TheRuntimeAloneLeavesEveryTableEmpty) {
  EXPECT_EQ(gDispatcherHooks.record, nullptr);
  EXPECT_EQ(gDispatcherHooks.console, nullptr);
  EXPECT_EQ(gDispatcherHooks.graphics, nullptr);
  EXPECT_EQ(gConsoleHooks.sharedStep, nullptr);
  EXPECT_EQ(gConsoleHooks.description, nullptr);
  EXPECT_EQ(gConsoleHooks.colourSetUp, nullptr);
  EXPECT_EQ(gCatalogueHooks.compose, nullptr);
  EXPECT_EQ(gRunHooks.resetDatabase, nullptr);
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
