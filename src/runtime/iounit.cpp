// SPDX-License-Identifier: MIT
#include "runtime/iounit.h"

#include "runtime/filtyp.h"

namespace kvr {

void setDefaultUnitSlots() {
  for (int32_t k = 1; k <= IoUnit::kSlots; ++k) IOUNIT.slot(k) = defaultSlotUnit(k);
}

void setFileTypeUnit(int32_t type, int32_t unit) {
  const FileTypeRow* row = fileTypeRow(type);
  if (row != nullptr && row->openSlot > 0) IOUNIT.slot(row->openSlot) = unit;
}

void markFileTypeClosed(int32_t type) { IOUNIT.openFlag(type) = 0; }

void setDataPageSize(int32_t words) { IOUNIT.dbparm.dataPageSize = words; }

void setModelPageFactors(const FloorKey<Floor::ModelQuery>&, int32_t factor1, int32_t factor2) {
  IOUNIT.dbparm.pageFactor1 = factor1;
  IOUNIT.dbparm.pageFactor2 = factor2;
}

}  // namespace kvr
