// SPDX-License-Identifier: MIT
// The member counts of the last set sorted, which the set queries write and the surface
// topology reads; the named array of the searches' work, which both fill, is the model
// database's (kArrSearchWork, modeldb/setsrf.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/wordat.h"

namespace kvr {

// SETCNT: the member counts by kind of the set that SETMBR sorted last. Word 1 is the
// index word of the face and adjacency searches and words 9 and 10 belong to them too;
// SETMBR writes words 2 to 8.
struct SetCnt {
  static constexpr int32_t kWords = 10;
  std::array<int32_t, kWords> words{};
  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
};

inline constexpr int32_t kSetCntPoints = 2;
inline constexpr int32_t kSetCntLines = 3;       // lines other than composite lines
inline constexpr int32_t kSetCntComposites = 4;  // composite lines
inline constexpr int32_t kSetCntSurfaces = 5;
inline constexpr int32_t kSetCntNone = 6;        // always 0
inline constexpr int32_t kSetCntBodies = 7;
inline constexpr int32_t kSetCntCleared = 8;

// SETCNT, read-only: the geometry writes the block through its object
// (geometry/own/setcnt.h); the set queries of the reading road read the counts.
extern const SetCnt& SETCNT;

// The writers of the member counts, for the set queries that sort a set (SETMBR): all
// counts of words 2 to 8 back to 0, and one more member of the kind counted in word K.
void clearSetMemberCounts();
void countSetMember(int32_t k);

}  // namespace kvr
