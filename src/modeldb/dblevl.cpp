// SPDX-License-Identifier: MIT
// The writer routines of DBLEVL (modeldb/dblevl.h) for the floors above the model database.

#include "modeldb/dblevl.h"

#include <cassert>
#include <cstdint>

#include "modeldb/own/dblevl.h"

namespace kvr {

void markLevelsOpen() {
  gDbLevl.userLevelOpen = 1;
  gDbLevl.projectLevelOpen = 1;
}

void setNumberingOffsets(int32_t node, int32_t element) {
  gDbLevl.nodeOffset = node;
  gDbLevl.elementOffset = element;
}

namespace {
// Slot S is a page-buffer slot; any other is a fault of the caller, asserted in builds
// without NDEBUG and refused in the others, where it would index past the slots.
bool bufferSlotGiven(int32_t s) {
  assert(DbLevl::isBufferSlot(s));
  return DbLevl::isBufferSlot(s);
}
}  // namespace

void markSlotPageModified(int32_t s) {
  if (!bufferSlotGiven(s)) return;
  int32_t& page = gDbLevl.slotPage(s);
  if (page > 0) page = -page;
}

void markSlotPageWritten(int32_t s) {
  if (!bufferSlotGiven(s)) return;
  int32_t& page = gDbLevl.slotPage(s);
  if (page < 0) page = -page;
}

void releaseSlotPage(int32_t s) {
  if (!bufferSlotGiven(s)) return;
  gDbLevl.slotPage(s) = 0;
  gDbLevl.slotClass(s) = 0;
}

void clearSelectedCases() { gDbLevl.selectedCases = 0; }

}  // namespace kvr
