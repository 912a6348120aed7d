// SPDX-License-Identifier: MIT
// The unit index of a temporary unit, which every record call asks in line. It reads
// DICTL, which only the writing road reads: it stands apart from diblocks.h, which the
// exports include too.
#pragma once

#include <cstdint>

#include "dbinterface/diblocks.h"
#include "dbinterface/own/diblocks.h"

namespace kvr {

// The unit index (1..ITFNUM) of temporary unit IUNT, or 0 when it is not one of them.
inline int32_t findTempUnit(int32_t iunt) {
  for (int32_t k = 1; k <= gDictl.itfnum && k <= kMaxTempUnits; ++k) {
    if (gDictl.tempUnit(k) == iunt) return k;
  }
  return 0;
}

}  // namespace kvr
