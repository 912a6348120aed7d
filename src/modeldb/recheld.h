// SPDX-License-Identifier: MIT
// What every reader of the loaded model shares: the guard that keeps each record number
// taken from the host or from stored data away from the store unless the store holds that
// record (a read beyond it would end the host's run), the model's numbering words it goes
// with, and the clamp of a computed number to a word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/reghed.h"

namespace kvr {

inline int32_t highestNode() { return MODCNT.word(kCntHighestNode); }
inline int32_t highestElement() { return MODCNT.word(kCntHighestElement); }
inline int32_t nodeOffset() { return MODCNT.word(kCntNodeOffset); }
inline int32_t elementOffset() { return MODCNT.word(kCntElementOffset); }
// L: the most nodes collected for one entity.
inline int32_t nodeLimit() { return MODCNT.word(kCntNodeListBound); }

// V held to the int32_t range.
inline int32_t clampWord(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// |V| held to the int32_t range: the stored number of a signed reference (the sign gives a
// direction).
inline int32_t absWord(int32_t v) {
  return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                  : (v < 0 ? -v : v);
}

// True when named array K of the registry in force holds records FIRST..LAST (FIRST at
// least 1).
inline bool recordsHeld(ArrayNo array, int64_t first, int64_t last) {
  const int32_t k = number(array);
  return k >= 1 && k <= REGHED.top && first >= 1 && first <= last && last <= REGHED.ARRLEN(k);
}

// True when named array K of the registry in force holds record ID.
inline bool recordHeld(ArrayNo k, int64_t id) { return recordsHeld(k, id, id); }

// True when entity ID of a one-word-record array K of records WIDTH words wide lies within
// 1..COUNT and its words are held.
inline bool entityHeld(ArrayNo k, int32_t width, int32_t id, int32_t count) {
  return id >= 1 && id <= count &&
         recordsHeld(k, int64_t{id - 1} * width + 1, int64_t{id} * width);
}

// The highest element whose connectivity record the store holds, at most the highest
// element: a walk over an element range stops there, so that a damaged count or range
// cannot make it run longer than the stored records.
inline int32_t elementsHeld() {
  const int64_t words = int64_t{MODCNT.word(kCntElementNodes)} + 1;
  if (words < 1 || REGHED.top < number(kArrConnectivity)) return 0;
  const int64_t held = REGHED.ARRLEN(kArrConnectivity) / words;
  return static_cast<int32_t>(std::min<int64_t>(held, std::max(highestElement(), 0)));
}

}  // namespace kvr
