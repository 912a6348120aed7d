// SPDX-License-Identifier: MIT
// The operations of REGHED and ARRDSC for the floors above the model database.
#include "modeldb/reghed.h"

namespace kvr {

void forgetArrayRecords(int32_t k) { REGHED.ARRLEN(k) = 0; }

void forgetArrayLengths() { REGHED.words[1].fill(0); }

void setAnswerArrayLength(int32_t k, int32_t words) { ARRDSC.ARRLEN(k) = words; }

}  // namespace kvr
