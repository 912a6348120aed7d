// SPDX-License-Identifier: MIT
// The database dump: when the in-memory model cannot go on, it is written whole to a file
// in the model-file format (dbhead.h), so that it can be opened again.
//
// DBDUMP is the one dump hook of the library (dumpDatabase, runtime/msgarg.h), installed at
// start-up; the named-array registry and MSGQV4 call it before a fatal end. While a dump
// runs the hook does nothing, so a failure inside a dump never starts another. The dump
// file is named after the model: the first word of the model-name line (the display
// title, positions 1-20), else the model file the reading road opened less its last
// extension, followed by ".DMP"; it goes through file type 22 as any other name (a bare
// name takes the case of its first letter). An earlier file of the name is deleted first,
// so a second dump replaces the first whole. When the file cannot be opened the user is
// asked for another name, taken as typed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "modeldb/dbhead.h"
#include "runtime/ftext.h"

namespace kvr {

// MDLFIL: the name of the model file that the reading road opened, 128 characters,
// blank-padded (blank until a model is opened). Read-only outside the model database; the
// reading road's start records the file it opens with recordModelFileOpened.
struct MdlFil {
  static constexpr int32_t kLength = 128;
  std::array<char, kLength> name = [] {
    std::array<char, kLength> a{};
    a.fill(' ');
    return a;
  }();
  FText text() { return FText(name.data(), kLength); }
  // The name without its trailing blanks.
  std::string trimmedName() const {
    std::string_view v(name.data(), name.size());
    return std::string(v.substr(0, v.find_last_not_of(' ') + 1));
  }
};

// MDLFIL, read-only: the model database writes the block through its object
// (modeldb/own/dbdump.h).
extern const MdlFil& MDLFIL;

// Records FILE as the model file that the reading road opens, so that a dump of the
// session is named after it: MDLFIL becomes FILE, cut at 128 characters, blank-padded.
void recordModelFileOpened(std::string_view file);

inline constexpr int32_t kStateIntegerWords = 160;
inline constexpr int32_t kStateRealWords = 80;
inline constexpr int32_t kStateDisplayWords = 80;

// Dumps the in-memory model of the full model registry (nothing without one). UNIT is the
// message unit of the caller's reports, where CODPRT writes its lines. Answers 0, or -1
// when the user cancels the name prompt (a lone "/" or the end of input), nothing written.
int32_t DBDUMP(int32_t unit);

// DBDUMP with the message unit, unless a dump is under way: the dump of dumpDatabase.
void dumpToMessageUnit();

// The INTEGER state record (words 1-91 MODCNT words 3-93, words 92-160 the 69 words of
// MODSTA) and the REAL state record (GEOSTA words 1-80, as their bits), in the layout in
// which DBUPAL reads them back.
void DMPVST(std::span<int32_t, kStateIntegerWords> integers,
            std::span<int32_t, kStateRealWords> reals);

// Entry K (1..37) of the array-count table of the header: the records of named array K
// that the model uses, from MODCNT and the records-in-use words; 0 for any other K.
int32_t dumpCount(int32_t k);

// True when entry K of the table follows from the model's counts (MODCNT) alone, so that
// a loaded model can be held against it; false for the records-in-use words.
bool countFromState(int32_t k);

// Total J (1..6) of the header words 151-156: points, lines, surfaces and bodies in use
// (each count less its deleted count), the highest node and the highest element.
int32_t headerTotal(int32_t j);

// Writes the model-file image on UNIT with pages of PS words: MODE 0 a new header (date
// and time into words 101-106, TITLE into words 201-440), MODE 1 over the header already
// in the file (date and time into words 107-112). The header is written with validity 0
// first and set to 1 once every record is written. A record the store cannot give
// (M811) ends the run with E2200, the header left at validity 0.
void DMPCNT(int32_t unit, int32_t ps, int32_t mode,
            std::span<const int32_t, DbHead::kTitleCodes> title);

}  // namespace kvr
