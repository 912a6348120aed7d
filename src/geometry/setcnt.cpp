// SPDX-License-Identifier: MIT
// The operations of SETCNT for the floors above the geometry.
#include "geometry/setcnt.h"

namespace kvr {

void clearSetMemberCounts() {
  for (int32_t k = kSetCntPoints; k <= kSetCntCleared; ++k) SETCNT.word(k) = 0;
}

void countSetMember(int32_t k) { ++SETCNT.word(k); }

}  // namespace kvr
