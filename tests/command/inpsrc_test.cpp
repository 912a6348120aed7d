// SPDX-License-Identifier: MIT
#include "command/inpsrc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/consolefixture.h"
#include "command/cmdfile.h"
#include "command/own/inpsrc.h"
#include "command/synsta.h"
#include "modeldb/own/seqtab.h"
#include "modeldb/seqtab.h"
#include "platform/unitio.h"
#include "runtime/cmdstate.h"
#include "runtime/codtxt.h"
#include "runtime/iomode.h"
#include "runtime/journal.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/iomode.h"
#include "runtime/own/journal.h"
#include "runtime/platrtn.h"

namespace kvr {
namespace {

// Turns text into character codes with codeOf, one code per character, in the form INPSRC takes.
std::vector<int32_t> codesOf(const std::string& s) {
  std::vector<int32_t> codes;
  for (char c : s) codes.push_back(codeOf(c));
  return codes;
}

// Every test starts at the terminal on unit 5 with the command-file state cleared. That state is
// cleared again afterwards.
class Inpsrc : public test::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    gCmdFil = {};
    gIoMode.inputUnit = 5;
  }
  void TearDown() override {
    gCmdFil = {};
    ConsoleFixture::TearDown();
  }
  void switchTo(const std::string& name) {
    const std::vector<int32_t> codes = codesOf(name);
    INPSRC(codes, static_cast<int32_t>(codes.size()));
  }
  // Rebuilds the stored command-file name from codes 1 up to the stored length.
  static std::string storedName() {
    std::string s;
    for (int32_t k = 1; k <= IOMODE.commandFileLength; ++k)
      s.push_back(charOf(IOMODE.commandFileCode(k)));
    return s;
  }
  // Checks for mode 0 on unit 5, the state SetUp puts in place.
  static void expectTerminal() {
    EXPECT_EQ(IOMODE.inputMode, 0);
    EXPECT_EQ(IOMODE.inputUnit, 5);
  }
  static constexpr const char* kFailed = " E3370: Failed to open batch file";
};

// A file that cannot be opened gives E3370 and leaves the input at the terminal.
TEST_F(Inpsrc, AMissingFileStaysAtTheTerminal) {
  switchTo("nofile");
  EXPECT_EQ(lines(), std::vector<std::string>{kFailed});
  expectTerminal();
}

// Opening a file switches to mode 1 on unit 12, resets the line counter from 9 to 0 and stores the
// name. The position after the 4-character name is blank.
TEST_F(Inpsrc, AnExistingFileBecomesTheInput) {
  test::writeFile(dir.file("cmds"), "LIST\n");
  gCmdFil.lineCounter = 9;
  switchTo("cmds");
  EXPECT_EQ(IOMODE.inputMode, 1);
  EXPECT_EQ(IOMODE.inputUnit, 12);
  EXPECT_EQ(gCmdFil.lineCounter, 0);
  EXPECT_EQ(storedName(), "cmds");
  EXPECT_EQ(IOMODE.commandFileCode(5), kBlankCode);
  std::string line;
  EXPECT_EQ(io::readRecord(12, line), io::kIosOk);
  EXPECT_EQ(line, "LIST");
  EXPECT_EQ(output(), "");
}

// An 81-character name is refused with the same message even though the file exists, and no name
// is stored.
TEST_F(Inpsrc, ANameLongerThanTheStoredNameIsRefused) {
  const std::string name(81, 'c');
  test::writeFile(dir.file(name), "LIST\n");
  switchTo(name);
  EXPECT_EQ(lines(), std::vector<std::string>{kFailed});
  expectTerminal();
  EXPECT_EQ(IOMODE.commandFileLength, 0);

  // Also while a command file is read: that file is closed, the input is the terminal.
  test::writeFile(dir.file("cmds"), "LIST\n");
  switchTo("cmds");
  ASSERT_EQ(IOMODE.inputMode, 1);
  // Refused while reading a file, the name closes unit 12 and returns the input to the terminal.
  // The stored name stays "cmds".
  switchTo(name);
  expectTerminal();
  EXPECT_FALSE(io::unitIsOpen(12));
  EXPECT_EQ(storedName(), "cmds");
}

TEST_F(Inpsrc, ANewNameWhileReadingReplacesTheCommandFile) {
  test::writeFile(dir.file("first"), "ONE\n");
  test::writeFile(dir.file("second"), "TWO\n");
  switchTo("first");
  gCmdFil.lineCounter = 4;
  // The second file replaces the first on the same unit 12 and the counter restarts at 0.
  switchTo("second");
  EXPECT_EQ(IOMODE.inputMode, 1);
  EXPECT_EQ(gCmdFil.lineCounter, 0);
  std::string line;
  EXPECT_EQ(io::readRecord(12, line), io::kIosOk);
  EXPECT_EQ(line, "TWO");
}

TEST_F(Inpsrc, NoNameReturnsToTheTerminal) {
  test::writeFile(dir.file("cmds"), "LIST\n");
  switchTo("cmds");
  int32_t status = 0;
  NameMapInsert(FixedText(8, "KEY"), FixedText(8, "VALUE"), status);
  gCmdFil.nameMapInUse = 1;
  gCmdFil.translation = 3;
  // An empty name while reading a file returns to the terminal. It also frees the name map and
  // clears nameMapInUse and translation, so a later lookup finds entry 0.
  INPSRC({}, 0);
  expectTerminal();
  EXPECT_EQ(gCmdFil.nameMapInUse, 0);
  EXPECT_EQ(gCmdFil.translation, 0);
  FixedText value(8);
  int32_t entry = -1;
  NameMapLookup(FixedText(8, "KEY"), value, entry);
  EXPECT_EQ(entry, 0) << "the name map was freed";
  EXPECT_EQ(output(), "");
}

// The return to the terminal restores the display switches that a save holds, the echo
// switch of the synonym state among them.
TEST_F(Inpsrc, ReturnToTheTerminalRestoresTheSavedSwitches) {
  gCommandEcho = 1;
  gJrnFlg.channel2.enable = 1;
  // DSPSAV(1) saves the switches and silences the echo and journal channel 2. The return to the
  // terminal from mode 2 brings both back and clears the saved mark.
  DSPSAV(1);
  EXPECT_EQ(VWDFLT.word(kVwSwitchesSaved), 1);
  EXPECT_EQ(commandEcho(), 0);
  EXPECT_EQ(JRNFLG.channel2.enable, 0);
  gIoMode.inputMode = 2;
  INPSRC({}, 0);
  expectTerminal();
  EXPECT_EQ(VWDFLT.word(kVwSwitchesSaved), 0);
  EXPECT_EQ(commandEcho(), 1);
  EXPECT_EQ(JRNFLG.channel2.enable, 1);
  // These globals are reset here because the fixture does not reset them.
  gJrnFlg = {};
  gVwDflt = {};
}

TEST_F(Inpsrc, NoNameAtTheTerminalOpensTheDefaultCommandFile) {
  // An empty name at the terminal tries the default kvrbatch.bat. While that file is missing this
  // gives E3370; once it exists, it opens on unit 12.
  INPSRC({}, 0);
  EXPECT_EQ(lines(), std::vector<std::string>{kFailed});
  expectTerminal();
  test::writeFile(dir.file("kvrbatch.bat"), "LIST\n");
  INPSRC({}, 0);
  EXPECT_EQ(IOMODE.inputMode, 1);
  EXPECT_EQ(IOMODE.inputUnit, 12);
}

}  // namespace
}  // namespace kvr
