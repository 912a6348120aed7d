// SPDX-License-Identifier: MIT
// The lines on a surface: the members of the sets a surface or body names, expanded
// through the search work array, and the ways in which a line bounds a surface.
#include "modeldb/own/reghed.h"
#include "modeldb/srflin.h"

#include <algorithm>
#include <array>

#include "modeldb/arrreg.h"
#include "modeldb/entrec.h"
#include "modeldb/facsrc.h"
#include "modeldb/linrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/entrec.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"
#include "modeldb/setsrf.h"

namespace kvr {
namespace {


// Surface record words.
constexpr int32_t kSrfBoundaryFirst = 2;
constexpr int32_t kSrfBoundaryLast = 5;
constexpr int32_t kSrfLineSet = 2;
constexpr int32_t kSrfListCount = 3;
constexpr int32_t kSrfListStart = 4;
constexpr int32_t kSrfCode = 6;

bool lineHeld(int32_t l) { return entityHeld(kArrLines, kLineWords, l, gModCnt.word(kCntLines)); }

struct SurfaceRecord {
  std::array<int32_t, kSurfaceWords> words{};
  int32_t word(int32_t k) const { return words[static_cast<size_t>(k - 1)]; }
  int32_t type() const { return word(kSrfCode) / 100 % 100; }
};

// The record read into the shared buffer of ENTBUF, as the element ranges read it; false
// for a number whose record the store does not hold.
bool readSurface(int32_t s, SurfaceRecord& r) {
  if (!entityHeld(kArrSurfaces, kSurfaceWords, s, gModCnt.word(kCntSurfaces))) return false;
  RECIO(RecordIo::Read, kArrSurfaces, s, gEntBuf.surface);
  r.words = gEntBuf.surface;
  return true;
}

// The entries of the chained list of N entries at START (none when the ring holds fewer).
std::vector<int32_t> listEntries(int32_t n, int32_t start) {
  std::vector<int32_t> entries;
  if (n <= 0) return entries;
  // A list cannot hold more entries than the store has words.
  entries.resize(static_cast<size_t>(std::min(n, std::max(gRegHed.ARRLEN(kArrListStore), 0))));
  int32_t position = start;
  int32_t got = 0;
  int32_t status = 0;
  FACSRC(kListStart, position, 0, {}, got, status);
  if (status == 0) FACSRC(kListRead, position, n, entries, got, status);
  entries.resize(status == 0 && got > 0 ? static_cast<size_t>(got) : 0);
  return entries;
}

}  // namespace

std::vector<int32_t> setMembers(SetWriter write, int32_t set, int32_t n, int32_t start) {
  const std::vector<int32_t> more = listEntries(n, start);
  int32_t last = 1;
  write(set, last);
  for (const int32_t entry : more) {
    if (entry <= 0) continue;
    int32_t at = last + 1;
    write(entry, at);
    last = at;
  }
  std::vector<int32_t> members;
  members.reserve(static_cast<size_t>(std::max(last, 0)));
  for (int32_t k = 1; k <= last; ++k) {
    int32_t v = 0;
    NAWORD(RecordIo::Read, kArrSearchWork, k, v);
    members.push_back(absWord(v));
  }
  return members;
}

int32_t lineWaysOnSurface(int32_t line, int32_t surface) {
  SurfaceRecord r;
  if (!readSurface(surface, r)) return 0;
  const int32_t t = r.type();
  int32_t ways = 0;
  if (t >= 1 && t <= 4) {
    for (int32_t k = kSrfBoundaryFirst; k <= kSrfBoundaryLast; ++k) {
      const int32_t w = r.word(k);
      if (w == line) {
        ++ways;
      } else if (lineHeld(w) && LNG07B(w) == kCompositeLine) {
        std::array<int32_t, kMaxMembers> members{};
        int32_t n = 0;
        LNG08B(w, members, n);
        for (int32_t m = 0; m < n; ++m) ways += members[static_cast<size_t>(m)] == line ? 1 : 0;
      }
    }
  } else if (t >= 5 && t <= 8) {
    for (const int32_t m :
         setMembers(SETLIN, r.word(kSrfLineSet), r.word(kSrfListCount), r.word(kSrfListStart))) {
      ways += m == line ? 1 : 0;
    }
  }
  return ways;
}

}  // namespace kvr
