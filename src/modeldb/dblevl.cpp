#include "modeldb/dblevl.h"

namespace kvr {

void setHostPageSize(int32_t words) { DBLEVL.hostPageSize = words; }

void markLevelsOpen() {
  DBLEVL.userLevelOpen = 1;
  DBLEVL.projectLevelOpen = 1;
}

void setNumberingMode(int32_t mode) { DBLEVL.numberingMode = mode; }

void setNumberingOffsets(int32_t node, int32_t element) {
  DBLEVL.nodeOffset = node;
  DBLEVL.elementOffset = element;
}

void setHeldPage(int32_t s, int32_t page) {
  DBLEVL.heldPages[static_cast<size_t>(s - 1)] = page;
}

void releaseHeldPage(int32_t s) {
  DBLEVL.heldPages[static_cast<size_t>(s - 1)] = 0;
  DBLEVL.heldClasses[static_cast<size_t>(s - 1)] = 0;
}

void clearSelectedCases() { DBLEVL.selectedCases = 0; }

}  // namespace kvr
