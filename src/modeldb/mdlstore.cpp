// SPDX-License-Identifier: MIT
#include "modeldb/mdlstore.h"
#include "modeldb/own/reghed.h"

#include <cstdint>

namespace kvr {

int32_t storeAppend(ArrayNo k, int32_t n, int32_t& first) {
  if (!storeArrayHeld(k)) return 1;
  first = gRegHed.ARRLEN(k) + 1;
  // FIRST is set before this test, so a count of zero or less still names the next record while
  // nothing is added.
  if (n <= 0) return 0;
  // The last new record, FIRST + N - 1, is summed in 64 bits, so a number past INT32_MAX is
  // refused with 2 before the store is touched.
  if (int64_t{first} + n - 1 > INT32_MAX) return 2;
  int32_t stat = 0;
  CoreExtend(gRegHed.file, gRegHed.ARRCOR(k), first, n, stat);
  if (stat == 0) gRegHed.ARRLEN(k) += n;
  return stat;
}

}  // namespace kvr
