// SPDX-License-Identifier: MIT
// IOUNIT: the I/O state of the runtime, and inside it DBPARM, the database parameters.
//
// In block order: the start-up switches and the I/O debug word; the unit slots (one per
// file-type slot, numbered from 1; file type and slot are different numbers, FILTYP maps
// one to the other); the database parameters; one open flag per file type 1 to 28; the
// plot mode word, the plot-file name and the plot-file command; channel 1's second enable
// word, which journal channel 1 needs beside its own enable word.
//
// Everything is zero, blank or "OFF" at load. The unit slots receive their default units
// from setDefaultUnitSlots, which start-up calls first; the switches, the plot mode and
// the plot-file command are set by start-up; the open flags by the file-type opener and
// closer; the plot-file name by each open of the plot file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/ftext.h"

namespace kvr {

template <size_t N>
constexpr std::array<char, N> blankChars() {
  std::array<char, N> a{};
  a.fill(' ');
  return a;
}

// DBPARM: the database parameters. Start values come from start-up.
struct DbParm {
  int32_t formatCode = 0;        // current model-file format code
  int32_t pageFactor1 = 0;       // the model page size in words is the product of
  int32_t pageFactor2 = 0;       //   these two factors
  int32_t type18Unit = 0;        // the unit of file type 18
  int32_t pageHeaderLength = 0;  // words of a page before its first entry
  int32_t bufferSize = 0;        // words of the in-memory store's buffer
  int32_t recordLength = 0;      // base record size B of the page-layer scratch files
  int32_t scratchSize1 = 0;      // scratch-area size S1 (half-buffer file)
  int32_t scratchSize2 = 0;      // scratch-area size S2 (streams)

  // The page size of model files and dumps: the product of the two factors.
  int32_t modelPageSize() const {
    return static_cast<int32_t>(static_cast<int64_t>(pageFactor1) * pageFactor2);
  }
};

struct IoUnit {
  static constexpr int32_t kSlots = 27;
  static constexpr int32_t kFileTypes = 28;
  static constexpr int32_t kCommandLength = 128;

  // Logical switches: 0 false, non-zero true.
  int32_t noBells = 0;           // no warning bells (WarnBeep's bells-off switch)
  int32_t flushOtherInput = 0;   // flush journals while input comes from elsewhere
  int32_t flushCommandFile = 0;  // flush journals while commands come from a file
  int32_t forceFlush = 0;        // flush as for command files whatever the input
  std::array<char, 3> ioDebug{'O', 'F', 'F'};  // "OFF", "ON " or "TFM"

  std::array<int32_t, kSlots> slots{};  // unit of each slot; 0 for none

  DbParm dbparm;

  std::array<int32_t, kFileTypes> openFlags{};  // 1 while the type is open

  std::array<char, 4> plotMode = blankChars<4>();  // "NONE", "HARD", "PLOT", "BOTH"
  // The name of the plot file, whole: the plot-file command must get the file written.
  std::string plotFileName;
  std::array<char, kCommandLength> plotCommand = blankChars<kCommandLength>();

  int32_t journal1Enable = 0;  // channel 1's second enable word

  const int32_t& slot(int32_t k) const { return slots[static_cast<size_t>(k - 1)]; }
  const int32_t& openFlag(int32_t type) const { return openFlags[static_cast<size_t>(type - 1)]; }
  int32_t& slot(int32_t k) { return slots[static_cast<size_t>(k - 1)]; }
  int32_t& openFlag(int32_t type) { return openFlags[static_cast<size_t>(type - 1)]; }
  FText ioDebugWord() { return FText(ioDebug.data(), 3); }
  FText plotModeWord() { return FText(plotMode.data(), 4); }
  FText plotCommandText() { return FText(plotCommand.data(), kCommandLength); }
};

// Slots of the file types that the message output and the closer read.
inline constexpr int32_t kSlotTerminalInput = 1;   // file type 1
inline constexpr int32_t kSlotTerminalOutput = 2;  // file type 2
inline constexpr int32_t kSlotPlotFile = 3;        // file type 3
inline constexpr int32_t kSlotLogFile = 5;         // file type 5, journal channel 2
inline constexpr int32_t kSlotJournalFile = 25;    // file type 26, journal channel 1

// IOUNIT, and DBPARM its database parameters, read-only: the runtime writes the block
// through its object (runtime/own/iounit.h); the floors above change it through the
// writers below.
extern const IoUnit& IOUNIT;
extern const DbParm& DBPARM;

// The page size of model files and dumps becomes FACTOR1 x FACTOR2: the query road's start
// sets its own.
void setModelPageFactors(int32_t factor1, int32_t factor2);

// Gives every unit slot its default unit (slot 15, which no file type uses, gets 0).
// Start-up runs it first; the writing road stores its database units after it.
void setDefaultUnitSlots();

// The writers of IOUNIT for the floors above the runtime, whose file routines (FOUVRE,
// FILCLS, start-up) write the block themselves.

// The writing road's model database on the host's units: INDEXUNIT becomes the unit of
// the index file (file type 7) and DATAUNIT that of the data file (type 8), each in the
// unit slot that FILTYP gives its type.
void takeModelDatabaseUnits(int32_t indexUnit, int32_t dataUnit);

// Marks file TYPE (1..28) closed, for a file that was closed without FILCLS.
void markFileTypeClosed(int32_t type);

}  // namespace kvr
