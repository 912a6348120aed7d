// SPDX-License-Identifier: MIT
// The objects of PGCUR and CTLREC (modeldb/ctlrec.h), which the model database's code
// writes.
#pragma once

#include <cstdint>
#include <span>

#include "modeldb/ctlrec.h"

namespace kvr {

inline PgCur gPgCur;
inline CtlRec gCtlRec;

// Index page PAGE of class CLS was written from WORDS (the page layer's writes call it):
// PGCUR, when it holds the page and WORDS are not its own, takes the words written, and
// the record of CLS, when loaded from an entry of the page, that entry's words. Every
// copy of an index page kept in memory is refreshed here and nowhere else.
void indexPageWritten(int32_t cls, int32_t page, std::span<const int32_t> words);

}  // namespace kvr
