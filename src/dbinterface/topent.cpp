// SPDX-License-Identifier: MIT
// The readers of a stored element entry.

#include "dbinterface/topent.h"

#include "modeldb/dblevl.h"
#include "modeldb/elttab.h"
#include "modeldb/recwords.h"
#include "runtime/machcn.h"

namespace kvr {

int32_t topologyNodeWord(int32_t k) {
  if (DBLEVL.recordLayout == kLongEntryLayout) {
    // In the long layout each node takes 3w + 2 words, w the integer words per REAL: with w = 1,
    // node 1 stands at word 11 instead of 8.
    return 6 + k * (3 * MACHCN.word(kMachWordsPerReal) + 2);
  }
  return 6 + 2 * k;
}

int32_t TOPNOD(std::span<const int32_t> page, int32_t q, int32_t k) {
  // Words count from 1 at Q, hence the one taken off.
  return RECW0(page, q + topologyNodeWord(k) - 1);
}

int32_t ENTW3(std::span<const int32_t> page, int32_t q) { return RECW3(page, q); }

}  // namespace kvr
