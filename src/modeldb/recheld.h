// The guards of the model's record reads: whether the registry in force holds a record
// (a read beyond the store would end the host's run), and a wide value held to a word.
#pragma once

#include <cstdint>
#include <limits>

#include "modeldb/reghed.h"

namespace kvr {

// V held to the int32_t range.
inline int32_t clampWord(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// True when named array K of the registry in force holds records FIRST..LAST (FIRST at
// least 1).
inline bool recordsHeld(int32_t k, int64_t first, int64_t last) {
  return k >= 1 && k <= REGHED.top && first >= 1 && first <= last && last <= REGHED.ARRLEN(k);
}

// True when entity ID of a one-word-record array K of records WIDTH words wide lies within
// 1..COUNT and its words are held.
inline bool entityHeld(int32_t k, int32_t width, int32_t id, int32_t count) {
  return id >= 1 && id <= count &&
         recordsHeld(k, int64_t{id - 1} * width + 1, int64_t{id} * width);
}

}  // namespace kvr
