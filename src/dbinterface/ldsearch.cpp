// SPDX-License-Identifier: MIT
// The node and element searches of the loaders.

#include "dbinterface/ldsearch.h"

#include <algorithm>

#include "runtime/machcn.h"

namespace kvr {

// Only walks forward. With ids 3, 7 and 9 and the cursor on 7, a search for 3 stops at once with
// kPassed.
NodeMatch findNode(EntryCursor& cursor, int32_t id) {
  while (cursor.atEntry() && cursor.nodeId() < id) cursor.next();
  if (!cursor.atEntry()) return NodeMatch::kPastEnd;
  return cursor.nodeId() == id ? NodeMatch::kFound : NodeMatch::kPassed;
}

// The first entry with ID that passes both filters wins. On false, the cursor is left past the
// last entry.
bool findElement(EntryCursor& cursor, int32_t id, int32_t typeFilter, int32_t attributeFilter) {
  for (; cursor.atEntry(); cursor.next()) {
    if (cursor.elementId() != id) continue;
    if (typeFilter > 0 && cursor.elementType() != typeFilter) continue;
    if (attributeFilter > 0 && cursor.elementAttribute() != attributeFilter) continue;
    return true;
  }
  return false;
}

}  // namespace kvr
