// SPDX-License-Identifier: MIT
#include "runtime/iounit.h"

#include "runtime/filtyp.h"
#include "runtime/own/iounit.h"

namespace kvr {
namespace {

// UNIT in the unit slot that FILTYP gives file TYPE to open on.
void openSlotTakes(int32_t type, int32_t unit) {
  const FileTypeRow* row = fileTypeRow(type);
  if (row != nullptr && row->openSlot > 0) gIoUnit.slot(row->openSlot) = unit;
}

}  // namespace

void setDefaultUnitSlots() {
  for (int32_t k = 1; k <= IoUnit::kSlots; ++k) gIoUnit.slot(k) = defaultSlotUnit(k);
}

void takeModelDatabaseUnits(int32_t indexUnit, int32_t dataUnit) {
  openSlotTakes(kDataFileType, dataUnit);
  openSlotTakes(kIndexFileType, indexUnit);
}

void markFileTypeClosed(int32_t type) { gIoUnit.openFlag(type) = 0; }

void setModelPageFactors(int32_t factor1, int32_t factor2) {
  gIoUnit.dbparm.pageFactor1 = factor1;
  gIoUnit.dbparm.pageFactor2 = factor2;
}

}  // namespace kvr
