// SPDX-License-Identifier: MIT
// A fixture for the database page layer and the file probes: a temporary directory as the
// current directory, the process stop trapped, the terminal output (unit 6) on a file,
// the operator's replies scripted on unit 5 (end of input after the last), the log file
// on unit 7, and the console output mode entered, its message boxes shown and answered
// there. The database blocks start from their load state with the default unit slots.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/idxlay.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/own/dbpage.h"
#include "modeldb/own/idxlay.h"
#include "platform/unitio.h"
#include "plot/alpbox.h"
#include "plot/own/hooks.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/console.h"
#include "runtime/genopen.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/own/console.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/replyb.h"
#include "runtime/replyb.h"
#include "testsupport.h"

namespace kvr::test {

class DatabaseFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kLogUnit = 7;
  static constexpr int32_t kIndexUnit = 4;
  static constexpr int32_t kDataUnit = 8;

  void SetUp() override {
    savedBox = gConsoleHooks.messageBox;
    resetBlocks();
    setDefaultUnitSlots();
    int fd = ::open(dir.file("console.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    io::redirectStandardUnit(io::kStdoutUnit, fd);
    ::close(fd);
    replies("");
    io::OpenSpec log;
    log.file = dir.file("kvrlog.log");
    ASSERT_EQ(io::unitOpen(kLogUnit, log), io::kIosOk);
    gIoUnit.slot(kSlotLogFile) = kLogUnit;
    // The console output mode, as the plot output's console device enters it: the
    // dialogues on unit 6, the replies read from unit 5.
    setConsoleOutput(kOutputConsole, IOUNIT.slot(kSlotTerminalOutput));
    gPltPar.inUnit = IOUNIT.slot(kSlotTerminalInput);
    // The message box shown and answered on the console, as the console device shows it.
    gConsoleHooks.messageBox = ALPBOX;
  }

  void TearDown() override {
    gConsoleHooks.messageBox = savedBox;
    io::redirectStandardUnit(io::kStdinUnit, -1);
    io::redirectStandardUnit(io::kStdoutUnit, -1);
    io::closeAllUnits();
    resetBlocks();
  }

  static void resetBlocks() {
    gIoUnit = {};
    gIoMode = {};
    gPltPar = {};
    gPltDev = {};
    gConsole = {};
    gPltCap = {};
    gReplyB = {};
    gDbLevl = {};
    gPsUnit = {};
    gIdxLay = {};
  }

  // The lines the operator types, each ended by a new line; the input ends after them.
  void replies(const std::string& text) {
    kvr::test::scriptStandardInput(dir.file("console.in"), text);
  }

  std::vector<std::string> console() {
    io::unitFlush(io::kStdoutUnit);
    return readLines(dir.file("console.out"));
  }
  std::vector<std::string> log() {
    io::unitFlush(kLogUnit);
    return readLines(dir.file("kvrlog.log"));
  }

  // Opens NAME on UNIT for direct access with records of RECL words (MODE as TLFOPN's).
  void openDirect(int32_t unit, const std::string& name, int32_t recl, int32_t mode = 0) {
    FixedText text(static_cast<int32_t>(name.size()), name);
    int32_t status = -5;
    TLFOPN(text, static_cast<int32_t>(name.size()), 0, 0, unit, 3, mode, recl, status);
    ASSERT_EQ(status, 0) << name;
  }

  // A database of index file "db.M71" on unit 4 and data file "db.V71" on unit 8, data
  // page size P.
  void openDatabase(int32_t p) {
    gDbFiles.slot(kIndexFileSlot).unit = kIndexUnit;
    gDbFiles.slot(kIndexFileSlot).pageSize = kIndexPageSize;
    gDbFiles.slot(kDataFileSlot).unit = kDataUnit;
    PAGSET(p);
    openDirect(kIndexUnit, "db.M71", kIndexPageSize);
    openDirect(kDataUnit, "db.V71", p);
  }

  TempDir dir;
  StopTrap stop;
  decltype(ConsoleHooks::messageBox) savedBox = nullptr;
};

// A page of P words 1000 x TAG + k.
inline DbPage tagged(int32_t p, int32_t tag) {
  DbPage page(p);
  for (int32_t k = 1; k <= p; ++k) page.word(k) = 1000 * tag + k;
  return page;
}

// True for a word 0, as a page read past the end of its file holds.
inline bool isZero(int32_t w) { return w == 0; }

// The number of LINES that hold TEXT.
inline size_t count(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The words of a file, read as little-endian 32-bit words.
inline std::vector<int32_t> fileWords(const std::string& path) {
  const std::string bytes = readFile(path);
  std::vector<int32_t> words(bytes.size() / 4);
  for (size_t k = 0; k < words.size(); ++k) {
    uint32_t w = 0;
    for (int b = 3; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes[4 * k + b]);
    words[k] = static_cast<int32_t>(w);
  }
  return words;
}

}  // namespace kvr::test
