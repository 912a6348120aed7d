// SPDX-License-Identifier: MIT
// SETSRF and SETLIN: a set's surface or line members into the search work array.
#include "modeldb/own/modcnt.h"
#include "modeldb/setsrf.h"

#include <cstdlib>
#include <limits>

#include "modeldb/arrreg.h"
#include "modeldb/entqry.h"
#include "modeldb/entrec.h"
#include "modeldb/linrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"
#include "modeldb/setrec.h"

namespace kvr {
namespace {

constexpr int32_t kKindLine = 2;
constexpr int32_t kKindSurface = 3;

// The writer of both: the members of KIND (2 lines, 3 surfaces) of stored set |SET| with
// direction S into the search work array from POSITION on.
void writeSetMembers(int32_t set, int32_t& position, int32_t kind, int32_t s) {
  const int32_t first = position;
  if (first < 1) return;
  position = first - 1;
  const int32_t stored = absWord(set);
  SetRec r;
  if (SETEXS(stored) == 0 || !recordHeld(kArrSets, stored)) return;
  RECIO(RecordIo::Read, kArrSets, stored, r.words);

  const bool pairKinds = SETMXD(r.word(kSetType));
  if (!pairKinds && r.word(kSetKind) != kind) return;
  int32_t at = first - 1;
  walkSetPairs(r, [&](int32_t word, int32_t member) {
    int64_t value = int64_t{s} * member;
    if (pairKinds) {
      if (word != kind) return true;
    } else if (kind == kKindSurface) {
      if (word < 0) value = -value;
    } else {
      value *= word;
    }
    if (kind == kKindLine && entityHeld(kArrLines, kLineWords, member, gModCnt.word(kCntLines)) &&
        LNG07B(member) == kCompositeLine) {
      return true;
    }
    // The array grows one word at a time; the set walk bounds how far.
    if (at == std::numeric_limits<int32_t>::max()) return false;
    int32_t v = clampWord(value);
    NAWORD(RecordIo::Write, kArrSearchWork, ++at, v);
    return true;
  });
  position = at;

  if (s > 0) return;
  for (int32_t a = first, b = at; a < b; ++a, --b) {
    int32_t x = 0;
    int32_t y = 0;
    NAWORD(RecordIo::Read, kArrSearchWork, a, x);
    NAWORD(RecordIo::Read, kArrSearchWork, b, y);
    NAWORD(RecordIo::Write, kArrSearchWork, a, y);
    NAWORD(RecordIo::Write, kArrSearchWork, b, x);
  }
}

}  // namespace

void SETSRF(int32_t set, int32_t& position) {
  writeSetMembers(set, position, kKindSurface, set < 0 ? -1 : 1);
}

void SETLIN(int32_t set, int32_t& position) {
  writeSetMembers(set, position, kKindLine, set <= 0 ? -1 : 1);
}

}  // namespace kvr
