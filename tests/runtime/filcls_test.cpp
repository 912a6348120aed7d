// SPDX-License-Identifier: MIT
#include "runtime/filcls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/unitio.h"
#include "plot/pltdev.h"
#include "runtime/codtxt.h"
#include "runtime/fouvre.h"
#include "runtime/iounit.h"
#include "runtime/own/console.h"
#include "runtime/own/iounit.h"
#include "settingsfixture.h"

namespace kvr {
namespace {

namespace fs = std::filesystem;
using test::readLines;
using test::writeFile;

using Lines = std::vector<std::string>;

class ClosingFiles : public test::SettingsFixture {
 protected:
  // Each character of NAME goes to FOUVRE as its character code, with the count of codes as the
  // name's length. STATUS starts at 12345 so that a call which never sets it cannot pass for a
  // status of 0.
  static int32_t fouvre(int32_t type, const std::string& name, int32_t form, int32_t mode) {
    std::vector<int32_t> codes(name.size());
    for (size_t k = 0; k < name.size(); ++k) codes[k] = codeOf(name[k]);
    int32_t status = 12345;
    FOUVRE(type, codes, static_cast<int32_t>(codes.size()), form, mode, status);
    return status;
  }

  // An ASSERT in this void helper only ends the helper, so the test goes on after a failed open
  // and fails later on the unit it expected.
  static void openOn(int32_t unit, const std::string& name) {
    io::OpenSpec want;
    want.file = name;
    ASSERT_EQ(io::unitOpen(unit, want), io::kIosOk);
  }
};

// Type 4 with an empty name makes kvrlst.lst, and "model" as type 7 becomes MODEL.M71. FILCLS(-1)
// closes every opened type but leaves unit 6 open, keeps the files on disk and clears all 28 open
// flags.
TEST_F(ClosingFiles, AllOpenTypesInOneGo) {
  ASSERT_EQ(fouvre(2, "", 1, 1), 0);
  ASSERT_EQ(fouvre(4, "", 1, 1), 0);
  ASSERT_EQ(fouvre(7, "model", 3, 1), 0);
  ASSERT_TRUE(io::unitIsOpen(2));
  ASSERT_TRUE(io::unitIsOpen(4));
  FILCLS(-1);
  EXPECT_FALSE(io::unitIsOpen(2));
  EXPECT_FALSE(io::unitIsOpen(4));
  EXPECT_TRUE(io::unitIsOpen(6));
  EXPECT_TRUE(fs::exists("kvrlst.lst"));
  EXPECT_TRUE(fs::exists("MODEL.M71"));
  EXPECT_EQ(IOUNIT.openFlags, (std::array<int32_t, 28>{}));
}

// The number given here is a closing slot, not a unit: slot 17 closes unit 21, 18 closes 22 and 19
// closes 15. Slot 17 also clears open flag 17.
TEST_F(ClosingFiles, OneTypeByItsClosingSlot) {
  openOn(21, "t17.dat");
  openOn(22, "t18.dat");
  openOn(15, "syn.dat");
  gIoUnit.openFlag(17) = 1;
  FILCLS(17);
  EXPECT_FALSE(io::unitIsOpen(21));
  EXPECT_EQ(IOUNIT.openFlag(17), 0);
  FILCLS(18);  // closed whether or not it was marked open
  EXPECT_FALSE(io::unitIsOpen(22));
  FILCLS(19);
  EXPECT_FALSE(io::unitIsOpen(15));

  // Type 24 has no unit and 15 does not exist: nothing is closed, no flag touched.
  openOn(1, "one.dat");
  // Every flag is set to 1, so any flag a call cleared would show in the comparison below.
  std::array<int32_t, 28> all{};
  all.fill(1);
  gIoUnit.openFlags = all;
  for (int32_t type : {24, 15, 0, 29, -2}) FILCLS(type);
  EXPECT_TRUE(io::unitIsOpen(1));
  EXPECT_EQ(IOUNIT.openFlags, all);
}

// A negative unit closes the file and deletes it, and a positive one keeps it. Units 5 and 6 stay
// open whatever the sign.
TEST_F(ClosingFiles, UnitCloseKeepsDeletesAndSparesTheTerminal) {
  openOn(12, "deleted.dat");
  openOn(13, "kept.dat");
  UNTCLS(-12);
  UNTCLS(13);
  EXPECT_FALSE(io::unitIsOpen(12));
  EXPECT_FALSE(fs::exists("deleted.dat"));
  EXPECT_FALSE(io::unitIsOpen(13));
  EXPECT_TRUE(fs::exists("kept.dat"));
  UNTCLS(5);
  UNTCLS(6);
  UNTCLS(-5);
  EXPECT_TRUE(io::unitIsOpen(5));
  EXPECT_TRUE(io::unitIsOpen(6));
}

// ---- The plot-file command ------------------------------------------------------------

class PlotFileCommand : public ClosingFiles {
 protected:
  // A script named printcmd is put ahead of everything else on PATH, and the mode is BOTH, so
  // closing the plot unit has a command to run and a file to give it.
  void SetUp() override {
    ClosingFiles::SetUp();
    // "printcmd" records each argument it gets on a line of args.txt.
    makeDirectories("bin");
    writeFile(dir.file("bin/printcmd"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> " +
                  dir.file("args.txt") + "\n");
    // Without the execute bits the shell could not run the script, and no args.txt would ever be
    // written.
    chmod(dir.file("bin/printcmd").c_str(), 0755);
    // Prepending makes this printcmd the one found, whatever else PATH holds.
    setenv("PATH", (dir.file("bin") + ":" + std::getenv("PATH")).c_str(), 1);
    setMode("BOTH");
    setCommand("printcmd");
    gConsole.device = 4;
  }

  static void setMode(std::string_view mode) { gIoUnit.plotModeWord().assign(mode); }
  static void setCommand(std::string_view command) { gIoUnit.plotCommandText().assign(command); }

  Lines arguments() { return readLines(dir.file("args.txt")); }
  // The script only ever appends to args.txt, so the file exists only after at least one run.
  bool ran() { return fs::exists(dir.file("args.txt")); }
};

// The device number follows the file name right-aligned: "   4" here, "  12" for device 12 in the
// next test.
TEST_F(PlotFileCommand, ClosingThePlotUnitRunsTheCommand) {
  gIoUnit.plotFileName = "/plots/kvrplt.ps";
  UNTCLS(3);
  EXPECT_EQ(lastPlotCommandLine(), "printcmd /plots/kvrplt.ps   4");
  EXPECT_EQ(arguments(), (Lines{"/plots/kvrplt.ps", "4"}));
}

// After a type-3 open by device 12 gives kvrplt.tif, FILCLS(3) runs the command with the blanks
// around the command text trimmed, and clears open flag 3.
TEST_F(PlotFileCommand, AfterAnOpenOfThePlotFileByType) {
  setMode("PLOT");
  setCommand("  printcmd  ");
  gConsole.device = 12;
  ASSERT_EQ(fouvre(3, "", 1, 1), 0);
  FILCLS(3);
  EXPECT_EQ(lastPlotCommandLine(), "printcmd kvrplt.tif  12");
  EXPECT_EQ(arguments(), (Lines{"kvrplt.tif", "12"}));
  EXPECT_EQ(IOUNIT.openFlag(3), 0);
}

// The name has a blank, quotes and shell characters. The shown command line puts it in double
// quotes, and the script still receives it unchanged as one argument.
TEST_F(PlotFileCommand, NameReachesTheCommandAsOneArgument) {
  gIoUnit.plotFileName = "/my plots/a;b$c`d`\".ps";
  UNTCLS(3);
  EXPECT_EQ(lastPlotCommandLine(), "printcmd \"/my plots/a;b$c`d`\".ps\"   4");
  EXPECT_EQ(arguments(), (Lines{"/my plots/a;b$c`d`\".ps", "4"}));
}

// Each case takes away one condition: a mode other than BOTH or PLOT, no or blank file name, no
// command, another unit, or a deleting close of unit 3.
TEST_F(PlotFileCommand, RunsOnlyWhenThereIsSomethingToHandOver) {
  const struct {
    const char* what;
    const char* mode;
    const char* command;
    const char* name;
    int32_t unit;
  } cases[] = {
      {"hard copy only", "HARD", "printcmd", "/plots/kvrplt.ps", 3},
      {"no plotting", "NONE", "printcmd", "/plots/kvrplt.ps", 3},
      {"mode of blanks", "    ", "printcmd", "/plots/kvrplt.ps", 3},
      {"no plot file opened", "BOTH", "printcmd", "", 3},
      {"blank plot file name", "BOTH", "printcmd", "   ", 3},
      {"no command", "BOTH", "", "/plots/kvrplt.ps", 3},
      {"another unit", "BOTH", "printcmd", "/plots/kvrplt.ps", 13},
      {"plot file deleted", "BOTH", "printcmd", "/plots/kvrplt.ps", -3},
  };
  // The cases share one fixture and one args.txt, so a run in any case also makes every later case
  // fail.
  for (const auto& c : cases) {
    setMode(c.mode);
    setCommand(c.command);
    gIoUnit.plotFileName = c.name;
    UNTCLS(c.unit);
    EXPECT_FALSE(ran()) << c.what;
  }
}

TEST(PlotCommandLine, TraditionalLayout) {
  EXPECT_EQ(plotCommandLine("lpr", "a.ps", 4), "lpr a.ps   4");
  EXPECT_EQ(plotCommandLine("lpr", "my a.ps", 10), "lpr \"my a.ps\"  10");
}

}  // namespace
}  // namespace kvr
