// SPDX-License-Identifier: MIT
// The command interpreter's entries in the runtime's command-state table, and the start
// state of every test of this program: the entries installed, the synonym state and the
// application mode word in their load state.
#include <gtest/gtest.h>

#include <string>

#include "command/install.h"
#include "command/own/hooks.h"
#include "command/own/synsta.h"
#include "command/synsta.h"
#include "runtime/cmdstate.h"
#include "runtime/gridmd.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/gridmd.h"
#include "runtime/switchsave.h"

namespace kvr {
namespace {

class CommandState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { reset(); }
  static void reset() {
    installCommandHooks();
    gSynSta = {};
    gCommandEcho = 0;
    gAppMod = 0;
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
  EXPECT_NE(gCommandStateHooks.inputSource, nullptr);
}

// The model database sends the input back to the terminal through the command-input
// switch; the echo switch is one word for every floor.
TEST(CommandHooks, TheFloorsBelowSeeTheCommandState) {
  const int32_t terminal = IOUNIT.slot(kSlotTerminalInput);
  setCommandInput(terminal + 7, kInputCommandFile);
  commandInputToTerminal();
  EXPECT_EQ(IOMODE.inputMode, kInputTerminal);
  EXPECT_EQ(IOMODE.inputUnit, terminal);

  startCommandEcho();
  EXPECT_EQ(commandEcho(), 1);
  const HeldSwitches held = silenceSwitches();
  EXPECT_EQ(held.commandEcho, 1);
  EXPECT_EQ(commandEcho(), 0);
  restoreSwitches(held);
  EXPECT_EQ(commandEcho(), 1);
}

TEST(CommandHooks, AnEmptyTableStandsForNoCommandInterpreter) {
  gAppMod = kGridVocabularyMode;
  gCommandEcho = 1;
  gCommandStateHooks = {};
  EXPECT_EQ(GRIDMD(), 1) << "the application mode word is the runtime's";
  EXPECT_EQ(commandEcho(), 1) << "so is the echo switch";
  const int32_t terminal = IOUNIT.slot(kSlotTerminalInput);
  setCommandInput(terminal + 7, kInputCommandFile);
  commandInputToTerminal();  // nothing to do
  EXPECT_EQ(IOMODE.inputMode, kInputCommandFile);
  setCommandInput(terminal, kInputTerminal);
}

}  // namespace
}  // namespace kvr
