// SPDX-License-Identifier: MIT
// The numbered settings: SETGET reads setting 1 to 44 of SETNUM as a ready-made integer,
// real or text; RESRD asks the host's resource reader for a section and key.
#pragma once

#include <cstdint>

#include "runtime/ftext.h"

namespace kvr {

// The figures of a model that the numbered settings read: its highest node and element
// numbers, each with its numbering offset added (the "LOW" neutral-file formats compare
// them with 9999), and its tolerance (three times it is the IGES tolerance's default).
// The floors that hold a model hand them in: the model database's modelFigures()
// (modeldb/modcnt.h) for the model in memory, the writing road's writtenFigures()
// (dbinterface/ldframe.h) for the database being written. Without a model every figure
// is 0.
struct ModelFigures {
  int64_t highestNode = 0;
  int64_t highestElement = 0;
  float tolerance = 0.0f;
};

// Setting NUMBER into INTEGER, REAL and TEXT, the model's figures read from FIGURES. On
// entry the results are 0, 0.0 and a blank work text of 255 characters, and TEXT
// receives that work text at the end (at most 255 characters are set), so it is blank
// except for the settings that deliver a text. For number 43 TEXT is also the input: the
// filter name. A number outside 1..44 answers 0, 0.0 and a blank text. Never fails:
// whatever gives nothing takes the row's default.
void SETGET(int32_t number, int32_t& integer, float& real, FText text,
            const ModelFigures& figures = {});

// The value of SECTION and KEY from the host's resource reader: it is handed the integers
// 1 and 2, both texts in 25-character fields without leading blanks and ended by a NUL,
// and a 255-character answer buffer with its length. VALUE receives the answer up to its
// first NUL (all 255 characters when it holds none), blank-padded. The reader's status
// is not looked at.
void RESRD(FText section, FText key, FText value);

// The host resource reader, as RESHST is called.
using HostResourceReader = void (*)(int32_t& lead1, int32_t& lead2, FText section, FText key,
                                    FText value, int32_t& length, int32_t& status);
// Test seam: READER answers in place of RESHST; nullptr restores RESHST.
void setHostResourceReader(HostResourceReader reader);


}  // namespace kvr
