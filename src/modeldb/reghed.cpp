// SPDX-License-Identifier: MIT
// The operations of REGHED and ARRDSC for the floors above the model database.
#include "modeldb/reghed.h"
#include "modeldb/own/reghed.h"

namespace kvr {

void forgetArrayRecords(int32_t k) { gRegHed.ARRLEN(k) = 0; }

void forgetArrayLengths() { gRegHed.words[1].fill(0); }

void setAnswerArrayLength(int32_t k, int32_t words) { gArrDsc.ARRLEN(k) = words; }

}  // namespace kvr
