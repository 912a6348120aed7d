// SPDX-License-Identifier: MIT
// The operations of REGHED and ARRDSC for the floors above the model database.
#include "modeldb/reghed.h"

#include <algorithm>

#include "modeldb/own/reghed.h"

namespace kvr {

void forgetArrayRecords(int32_t k) { gRegHed.ARRLEN(k) = 0; }

void forgetArrayLengths() { gRegHed.words[1].fill(0); }

void growAnswerArray(int32_t k, int32_t words) {
  gArrDsc.ARRLEN(k) = std::max(gArrDsc.ARRLEN(k), words);
}

}  // namespace kvr
