// The command interpreter's entries in the runtime's command-state table, and the start
// state of every test of this program: the entries installed, the synonym state and the
// application mode word in their load state.
#include <gtest/gtest.h>

#include <string>

#include "runtime/gridmd.h"
#include "command/install.h"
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
  EXPECT_NE(gCommandStateHooks.echo, nullptr);
  EXPECT_NE(gCommandStateHooks.setEcho, nullptr);
  EXPECT_NE(gCommandStateHooks.inputSource, nullptr);
}

TEST(CommandHooks, TheFloorsBelowSeeTheCommandState) {
  SYNSTA.echo = 1;
  EXPECT_EQ(commandEcho(), 1);
  setCommandEcho(0);
  EXPECT_EQ(SYNSTA.echo, 0);
}

TEST(CommandHooks, AnEmptyTableStandsForNoCommandInterpreter) {
  gApplicationMode = kGridVocabularyMode;
  SYNSTA.echo = 1;
  gCommandStateHooks = {};
  EXPECT_EQ(GRIDMD(), 1) << "the application mode word is the runtime's";
  EXPECT_EQ(commandEcho(), 0);
  setCommandEcho(5);
  EXPECT_EQ(SYNSTA.echo, 1) << "the change is dropped";
  commandInputToTerminal();  // nothing to do
}

}  // namespace
}  // namespace kvr
