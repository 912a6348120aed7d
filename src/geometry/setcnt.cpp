// SPDX-License-Identifier: MIT
// The operations of SETCNT for the floors above the geometry.
#include "geometry/setcnt.h"
#include "geometry/own/setcnt.h"

namespace kvr {

void clearSetMemberCounts() {
  for (int32_t k = kSetCntPoints; k <= kSetCntCleared; ++k) gSetCnt.word(k) = 0;
}

void countSetMember(int32_t k) { ++gSetCnt.word(k); }

}  // namespace kvr
