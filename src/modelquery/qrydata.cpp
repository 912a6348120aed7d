// SPDX-License-Identifier: MIT
// Shared reading helpers of the queries.
#include "modelquery/qrydata.h"

#include <algorithm>

#include "modeldb/attlst.h"
#include "modeldb/entrec.h"
#include "modeldb/mdlstore.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

// A name record must be exactly this many words wide; nameWords refuses any other width, so RECIO
// never reads past the two-word buffer.
constexpr int32_t kNameWords = 2;
constexpr int32_t kNameChars = 8;

}  // namespace

bool nameWords(ArrayNo k, int32_t id, std::array<int32_t, 2>& words) {
  // Both checks must pass before the read: the record must be held and the array's width must
  // match WORDS.
  if (!recordsHeld(k, id, id) || REGHED.ARRWID(k) != kNameWords) return false;
  RECIO(RecordIo::Read, k, id, words);
  return true;
}

void writeName(const std::array<int32_t, 2>& words, FText name) { A4TXT(words, kNameChars, name); }

std::vector<int32_t> attributeIds(int32_t type, int32_t count) {
  std::vector<int32_t> ids;
  const int32_t n = storeArrayHeld(kArrEntries) ? REGHED.ARRLEN(kArrEntries) : 0;
  if (n <= 0 || count <= 0) return ids;
  // One flat buffer of n entries, kEntryWords words each: word 0 the type, word 1 the id.
  std::vector<int32_t> entries(static_cast<size_t>(n) * kEntryWords);
  // A failed read yields an empty list, never a partial one.
  if (storeGet(kArrEntries, 1, n, entries) != 0) return ids;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t t = entries[static_cast<size_t>(i) * kEntryWords];
    const int32_t id = entries[static_cast<size_t>(i) * kEntryWords + 1];
    // Ids outside 1..COUNT are dropped.
    if (t == type && id >= 1 && id <= count) ids.push_back(id);
  }
  // Sorting, then unique, collapses duplicates: ids 3, 1, 3 become 1, 3.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace kvr
