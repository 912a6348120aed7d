// SPDX-License-Identifier: MIT
#include "runtime/sysini.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/unitio.h"
#include "runtime/flsunt.h"
#include "runtime/iomode.h"
#include "runtime/machcn.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/platrtn.h"
#include "settingsfixture.h"

namespace kvr {
namespace {

// The settings fixture with the plot and bell variables cleared as well.
class Sysini : public test::SettingsFixture {
 protected:
  // Each of the three variables is saved, present or absent, before it is unset, so every case
  // starts with none of them set and TearDown can put back the exact prior state.
  void SetUp() override {
    SettingsFixture::SetUp();
    for (const char* name : {"TL_PLOT", "TL_COMM", "TL_NOBELLS"}) {
      const char* v = std::getenv(name);
      // An absent variable is kept as nullopt, not as an empty string, so TearDown unsets it
      // rather than setting it to "".
      saved_.push_back({name, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // SYSINI and FLSUNT in these tests leave the bell switch and the I/O mode changed, so both are
    // zeroed before the base fixture's own teardown runs last.
    gIoUnit.noBells = 0;
    gIoMode = {};
    SettingsFixture::TearDown();
  }
  // Every case rewrites quorin.ini, an empty string included, so a setting from an earlier case
  // cannot carry over.
  void settings(const std::string& lines) { test::writeFile(dir.file("quorin.ini"), lines); }
  // A null VALUE unsets the variable, which lets a case table stand for an absent variable.
  static void env(const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Sysini, MachineConstants) {
  SYSINI();
  const int32_t integers[] = {31, 1, 4, 4, 2147483647, 2147483647, 1073741824};
  // Words 1 to 7, 12 and 13 are integers and 8 to 11 reals; the reals are compared exactly, so
  // they must match the float literals bit for bit.
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(MACHCN.word(k), integers[k - 1]) << k;
  EXPECT_EQ(MACHCN.real(8), 3.4028235e38f);
  EXPECT_EQ(MACHCN.real(9), 1.8446743e19f);
  EXPECT_EQ(MACHCN.real(10), 1.0e-32f);
  EXPECT_EQ(MACHCN.real(11), 1.1920929e-7f);
  EXPECT_EQ(MACHCN.word(12), 38);
  EXPECT_EQ(MACHCN.word(13), -38);
}

TEST_F(Sysini, UnitSlotsGetTheirDefaultUnits) {
  // Slot 8 is set to 77 beforehand to show that SYSINI overwrites a slot that is already set.
  gIoUnit.slot(8) = 77;
  SYSINI();
  EXPECT_EQ(IOUNIT.slot(1), 5);
  EXPECT_EQ(IOUNIT.slot(2), 6);
  EXPECT_EQ(IOUNIT.slot(8), 4);
  EXPECT_EQ(IOUNIT.slot(9), 8);
  EXPECT_EQ(IOUNIT.slot(22), 15);
}

TEST_F(Sysini, PlotModeFromTheEnvironment) {
  struct Case {
    const char* plot;
    const char* command;
    std::string mode;
  };
  // The mode follows the first letter of TL_PLOT in either case ("b" gives BOTH, "Plot" gives
  // PLOT); an unknown letter gives four blanks, a leading blank or no variable gives NONE, and
  // without TL_COMM it is NONE whatever TL_PLOT holds.
  const Case cases[] = {
      {"p", nullptr, "NONE"},  // no command: nothing to hand a plot file to
      {"Xyz", "printcmd", "    "},
      {"b", "printcmd", "BOTH"},
      {"BOTH", "printcmd", "BOTH"},
      {"h", "printcmd", "HARD"},
      {"Plot", "printcmd", "PLOT"},
      {nullptr, "printcmd", "NONE"},
      {" P", "printcmd", "NONE"},
  };
  // Both variables are set again in each case, so no value leaks from the case before.
  for (const Case& c : cases) {
    env("TL_PLOT", c.plot);
    env("TL_COMM", c.command);
    SYSINI();
    EXPECT_EQ(std::string(gIoUnit.plotModeWord().view()), c.mode)
        << (c.plot ? c.plot : "unset") << " " << (c.command ? c.command : "unset");
    // The command is stored blank-padded, so it is trimmed before comparing; with no TL_COMM it is
    // empty.
    EXPECT_EQ(gIoUnit.plotCommandText().trimmed(), c.command ? c.command : "");
  }
}

TEST_F(Sysini, NoBellsFromTheCommandLineTheSettingsOrTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::string settings;
    const char* variable;
    bool noBells;
  };
  // The -NoBells argument switches the bells off; otherwise a setting that is found decides, and
  // only then is TL_NOBELLS read, where "true" switches them off and "false" leaves them on.
  const Case cases[] = {
      {{"prog", "-NoBells"}, "", nullptr, true},
      {{"prog"}, "", "true", true},
      {{"prog"}, "", "false", false},
      {{"prog"}, "", nullptr, false},
      {{"prog"}, "Quorin.*.HCI.NoBells: T\n", nullptr, true},
      // A setting that is found decides; the variable is not asked.
      {{"prog"}, "Quorin.*.HCI.NoBells: F\n", "true", false},
  };
  for (const Case& c : cases) {
    setArguments(c.args);
    settings(c.settings);
    env("TL_NOBELLS", c.variable);
    SYSINI();
    EXPECT_EQ(IOUNIT.noBells != 0, c.noBells) << c.args.size() << " " << c.settings;
    // bellsOffSwitch answers 1 or 0 to match IOUNIT.noBells.
    EXPECT_EQ(bellsOffSwitch(), c.noBells ? 1 : 0);
  }
}

TEST_F(Sysini, IoDebugWord) {
  struct Case {
    std::vector<std::string> args;
    std::string settings;
    std::string word;
  };
  // -IODebug alone gives "ON " and with -Verbose gives "TFM", while -Verbose alone leaves "OFF";
  // in the settings "true" switches it on but "YES" does not.
  const Case cases[] = {
      {{"prog", "-IODebug"}, "", "ON "},
      {{"prog", "-IODebug", "-Verbose"}, "", "TFM"},
      {{"prog", "-Verbose"}, "", "OFF"},
      {{"prog"}, "Quorin.*.*.IODebug: YES\n", "OFF"},
      {{"prog"}, "Quorin.*.*.IODebug: true\nQuorin.*.*.Verbose: T\n", "TFM"},
      {{"prog"}, "", "OFF"},
  };
  for (const Case& c : cases) {
    setArguments(c.args);
    settings(c.settings);
    SYSINI();
    EXPECT_EQ(std::string(gIoUnit.ioDebugWord().view()), c.word) << c.settings;
  }
}

TEST_F(Sysini, ForceFileFlushSwitches) {
  struct Case {
    std::string settings;
    bool commandFile;
    bool otherInput;
  };
  // Batch flushes only command files and Never flushes neither; always, in any case, flushes both;
  // Interactive, an unknown value or no setting flushes only other input.
  const Case cases[] = {
      {"Quorin.*.HCI.ForceFileFlush: Batch\n", true, false},
      {"Quorin.*.HCI.ForceFileFlush: Never\n", false, false},
      {"Quorin.*.HCI.ForceFileFlush: always\n", true, true},
      {"Quorin.*.HCI.ForceFileFlush: Interactive\n", false, true},
      {"Quorin.*.HCI.ForceFileFlush: Sometimes\n", false, true},
      {"", false, true},
  };
  for (const Case& c : cases) {
    settings(c.settings);
    // forceFlush is set to 1 first to show that SYSINI clears it to 0.
    gIoUnit.forceFlush = 1;
    SYSINI();
    EXPECT_EQ(IOUNIT.flushCommandFile != 0, c.commandFile) << c.settings;
    EXPECT_EQ(IOUNIT.flushOtherInput != 0, c.otherInput) << c.settings;
    EXPECT_EQ(IOUNIT.forceFlush, 0);
  }
}

TEST_F(Sysini, FlsuntFlushesByTheSwitchOfTheInputMode) {
  struct Case {
    int32_t commandFileSwitch;
    int32_t otherSwitch;
    int32_t inputMode;
    int32_t force;
    bool flushed;
  };
  // Input mode 1 follows the command-file switch and mode 0 the other switch, with -1 meaning on;
  // a nonzero force flushes whatever the switch says, as the fifth case shows.
  const Case cases[] = {
      {0, -1, 0, 0, true},  {0, -1, 1, 0, false}, {-1, 0, 1, 0, true},
      {-1, 0, 0, 0, false}, {-1, 0, 0, -1, true}, {0, 0, 0, 0, false},
  };
  const std::string name = dir.file("journal.txt");
  for (const Case& c : cases) {
    io::OpenSpec want;
    want.file = name;
    ASSERT_EQ(io::unitOpen(41, want), io::kIosOk);
    ASSERT_EQ(io::writeRecord(41, "line"), io::kIosOk);
    gIoUnit.flushCommandFile = c.commandFileSwitch;
    gIoUnit.flushOtherInput = c.otherSwitch;
    gIoUnit.forceFlush = c.force;
    gIoMode.inputMode = c.inputMode;
    FLSUNT(41);
    // The file holds "line\n" only when the buffered record has reached the disk, so reading it
    // shows whether FLSUNT flushed.
    EXPECT_EQ(test::readFile(name) == "line\n", c.flushed)
        << c.commandFileSwitch << c.otherSwitch << c.inputMode << c.force;
    // The unit is closed after each case so that the next case can open unit 41 again.
    io::unitClose(41, true);
  }
}

}  // namespace
}  // namespace kvr
