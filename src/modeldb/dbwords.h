// SPDX-License-Identifier: MIT
// The database-side words that the writing road's start (DIINI, after GFXDEF) puts into
// their start state, all through one routine so that each block's owner adds its own
// words here: new databases get the current type code 5006, the loader pages get their header
// area of 38 words and their node entries 3w + 4 words (w the integer words per REAL of
// MACHCN), the database session forgets the write-lock holder, and the pseudo-units start
// with nothing written.
#pragma once

#include <cstdint>

namespace kvr {

// The database words of DBLEVL as a start leaves them: the data page size the host asked
// for (HOSTPAGESIZE; 0 or below: the numbered setting decides), the type code of new
// databases, the loader-page words, no lock holder remembered, and the pseudo-units
// begun afresh.
void resetDatabaseWords(int32_t hostPageSize = 0);

// Integer words per REAL, as start-up found them (1..kMaxWordsPerReal; a REAL of this
// library is one word).
inline constexpr int32_t kMaxWordsPerReal = 2;
int32_t loaderWordsPerReal();

}  // namespace kvr
