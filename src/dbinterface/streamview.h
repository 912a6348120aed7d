// SPDX-License-Identifier: MIT
// The words of a temporary stream read in place: a reader that takes many records of a
// dataset at once looks at the words the record it stands in still holds, and moves past
// those it has used, without copying them out one record at a time. Where the words it
// needs run past the record (or the stream must be read on), it reads as ever (TMPRD),
// which also reads the next record in.
#pragma once

#include <cstdint>

#include "dbinterface/tmpstream.h"

namespace kvr {

// The words of channel C's record not read yet: AT[0] is the next word of the stream,
// LEFT of them are there.
struct UnreadWords {
  const int32_t* at;
  int32_t left;
};

[[gnu::always_inline]] inline UnreadWords unreadWords(const TmpChannel& c) {
  return {c.readFrom() + c.position, c.recordCount - c.position};
}

// The first N words of unreadWords(C) have been used (N at most its LEFT).
[[gnu::always_inline]] inline void markRead(TmpChannel& c, int32_t n) { c.position += n; }

}  // namespace kvr
