// The command interpreter's entries in the runtime's command-state table, and the start
// state of every test of this program: the entries installed, the synonym state and the
// application mode word in their load state.
#include <gtest/gtest.h>

#include <string>

#include "command/gridmd.h"
#include "command/install.h"
#include "command/prmlst.h"
#include "command/synsta.h"
#include "runtime/cmdstate.h"

namespace kvr {
namespace {

class CommandState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { reset(); }
  static void reset() {
    installCommandHooks();
    SYNSTA = {};
    gApplicationMode = 0;
  }
};

// Registered before main runs, so every test of the program starts with the entries in.
const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CommandState);
  return true;
}();

TEST(CommandHooks, InstallFillsEverySlot) {
  gCommandStateHooks = {};
  installCommandHooks();
  EXPECT_NE(gCommandStateHooks.gridVocabulary, nullptr);
  EXPECT_NE(gCommandStateHooks.promptListCount, nullptr);
  EXPECT_NE(gCommandStateHooks.promptListEntry, nullptr);
  EXPECT_NE(gCommandStateHooks.echo, nullptr);
  EXPECT_NE(gCommandStateHooks.setEcho, nullptr);
  EXPECT_NE(gCommandStateHooks.inputSource, nullptr);
}

TEST(CommandHooks, TheFloorsBelowSeeTheCommandState) {
  gApplicationMode = kGridVocabularyMode;
  EXPECT_EQ(gridVocabulary(), 1);
  gApplicationMode = 0;
  EXPECT_EQ(gridVocabulary(), 0);

  SYNSTA.echo = 1;
  EXPECT_EQ(commandEcho(), 1);
  setCommandEcho(0);
  EXPECT_EQ(SYNSTA.echo, 0);

  PRMLST = {};
  PRMLST.count = 2;
  PRMLST.text(2).assign("SURFACE");
  EXPECT_EQ(promptListCount(), 2);
  EXPECT_EQ(promptListEntry(2).trimmed(), "SURFACE");
  EXPECT_EQ(promptListEntry(2).length(), PrmLst::kEntryLength);
  // A count beyond the list is cut to it, so that no entry past the table is asked for.
  PRMLST.count = PrmLst::kMaxEntries + 5;
  EXPECT_EQ(promptListCount(), PrmLst::kMaxEntries);
  PRMLST.count = -3;
  EXPECT_EQ(promptListCount(), 0);
  PRMLST = {};
}

TEST(CommandHooks, AnEmptyTableStandsForNoCommandInterpreter) {
  gApplicationMode = kGridVocabularyMode;
  SYNSTA.echo = 1;
  PRMLST.count = 1;
  gCommandStateHooks = {};
  EXPECT_EQ(gridVocabulary(), 0);
  EXPECT_EQ(commandEcho(), 0);
  setCommandEcho(5);
  EXPECT_EQ(SYNSTA.echo, 1) << "the change is dropped";
  EXPECT_EQ(promptListCount(), 0);
  EXPECT_EQ(promptListEntry(1).length(), 0);
  commandInputToTerminal();  // nothing to do
  PRMLST = {};
}

}  // namespace
}  // namespace kvr
