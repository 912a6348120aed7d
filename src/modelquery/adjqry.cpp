// SPDX-License-Identifier: MIT
// The adjacency search ADJSRC and the host's query UADJGE.
#include "modelquery/adjqry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "modeldb/arrreg.h"
#include "modeldb/entrec.h"
#include "modeldb/facsrc.h"
#include "modeldb/linrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/reghed.h"
#include "modeldb/setrec.h"
#include "modeldb/setsrf.h"
#include "modeldb/srflin.h"
#include "modelquery/qrydata.h"
#include "modelquery/queries.h"
#include "modelquery/setlst.h"
#include "modelquery/setqry.h"

namespace kvr {
namespace {

// UADJGE's own status beside those every query shares (qrystat.h).
constexpr int32_t kNothingAdjacent = 2;
// Kind codes of the queries; 7 names a set as the restricting entity.
constexpr int32_t kKindPoint = 1;
constexpr int32_t kKindLine = 2;
constexpr int32_t kKindSurface = 3;
constexpr int32_t kKindBody = 4;
constexpr int32_t kKindSet = 7;
// Mode 0 lets a line's search go on to bodies; mode 1 stops it at surfaces and reports kind
// surface; any other mode also stops at surfaces, leaves NKIND as passed when nothing is found,
// and without a restriction skips the test of the entity itself.
constexpr int32_t kModeNormal = 0;
constexpr int32_t kModeSurfacesOnly = 1;

// Surface record words.
constexpr int32_t kSrfCode = 6;
// A first-element word of 0 marks an unmeshed surface, which no search counts.
constexpr int32_t kSrfFirstElement = 7;
// Body record words.
constexpr int32_t kBodType = 1;
// Body words from 2 on hold surface numbers, as many as the body type gives (see bodySurfaces);
// types 4 and 5 name a surface set in word 4 and a list of word-5 entries that starts at word 6 or
// word 7 respectively.
constexpr int32_t kBodSurfaceFirst = 2;
constexpr int32_t kBodSurfaceSet = 4;
constexpr int32_t kBodListCount = 5;
constexpr int32_t kBodListStart4 = 6;
constexpr int32_t kBodListStart5 = 7;
// A first-element word of 0 marks an unmeshed body, which both body searches skip.
constexpr int32_t kBodFirstElement = 9;

int32_t countOf(int32_t kind) {
  switch (kind) {
    case kKindPoint:
      return MODCNT.word(kCntPoints);
    case kKindLine:
      return MODCNT.word(kCntLines);
    case kKindSurface:
      return MODCNT.word(kCntSurfaces);
    case kKindBody:
      return MODCNT.word(kCntBodies);
    default:
      return 0;
  }
}

bool lineHeld(int32_t l) { return entityHeld(kArrLines, kLineWords, l, MODCNT.word(kCntLines)); }

// type() is the tens-and-units pair of the hundreds of the code word: code 10512 gives 10512 / 100
// = 105, then 105 % 100 = 5.
struct SurfaceRecord {
  std::array<int32_t, kSurfaceWords> words{};
  int32_t word(int32_t k) const { return words[static_cast<size_t>(k - 1)]; }
  int32_t type() const { return word(kSrfCode) / 100 % 100; }
};

struct BodyRecord {
  std::array<int32_t, kBodyWords> words{};
  int32_t word(int32_t k) const { return words[static_cast<size_t>(k - 1)]; }
};

// The record of a surface or body; false for a number whose record the store does not
// hold.
bool readSurface(int32_t s, SurfaceRecord& r) {
  if (!entityHeld(kArrSurfaces, kSurfaceWords, s, MODCNT.word(kCntSurfaces))) return false;
  RECIO(RecordIo::Read, kArrSurfaces, s, r.words);
  return true;
}

bool readBody(int32_t b, BodyRecord& r) {
  if (!entityHeld(kArrBodies, kBodyWords, b, MODCNT.word(kCntBodies))) return false;
  RECIO(RecordIo::Read, kArrBodies, b, r.words);
  return true;
}

// Whether entity NUMBER of KIND has elements of its own.
bool meshed(int32_t kind, int32_t number) {
  // FIRST comes from the entity's element range, and a positive first element means it is meshed;
  // lines, surfaces and bodies are first tested as held, a point goes straight to PNTELM.
  int32_t first = 0, last = 0, word = 0;
  switch (kind) {
    case kKindPoint:
      PNTELM(number, first, last, word);
      break;
    case kKindLine:
      if (!lineHeld(number)) return false;
      ELRNGL(number, first, last, word);
      break;
    case kKindSurface:
      if (!entityHeld(kArrSurfaces, kSurfaceWords, number, MODCNT.word(kCntSurfaces))) return false;
      ELRNGS(number, first, last, word);
      break;
    case kKindBody:
      if (!entityHeld(kArrBodies, kBodyWords, number, MODCNT.word(kCntBodies))) return false;
      ELRNGB(number, first, last, word);
      break;
    default:
      return false;
  }
  return first > 0;
}

// The surfaces of body R as the line search collects them.
std::vector<int32_t> bodySurfaces(const BodyRecord& r) {
  std::vector<int32_t> surfaces;
  auto words = [&](int32_t last) {
    for (int32_t k = kBodSurfaceFirst; k <= last; ++k) surfaces.push_back(absWord(r.word(k)));
  };
  auto sets = [&](int32_t startWord) {
    const std::vector<int32_t> m =
        setMembers(SETSRF, r.word(kBodSurfaceSet), r.word(kBodListCount), r.word(startWord));
    surfaces.insert(surfaces.end(), m.begin(), m.end());
  };
  // Type 1 gives words 2-7, type 2 words 2-6, type 3 words 2-5, type 4 words 2-3 and then the set
  // members, type 5 the set members alone, any other type none; words are taken in absolute value,
  // so a signed word still names its surface.
  switch (r.word(kBodType)) {
    case 1:
      words(7);
      break;
    case 2:
      words(6);
      break;
    case 3:
      words(5);
      break;
    case 4:
      words(3);
      sets(kBodListStart4);
      break;
    case 5:
      sets(kBodListStart5);
      break;
    default:
      break;
  }
  return surfaces;
}

// Whether SURFACE is on body R, as the surface search looks for it.
bool surfaceOnBody(int32_t surface, const BodyRecord& r) {
  auto inSets = [&](int32_t startWord) {
    const std::vector<int32_t> m =
        setMembers(SETSRF, r.word(kBodSurfaceSet), r.word(kBodListCount), r.word(startWord));
    return std::find(m.begin(), m.end(), surface) != m.end();
  };
  // Unlike bodySurfaces, the words are compared signed, and every type other than 4 and 5, valid
  // or not, is checked against all of words 2 to 7.
  switch (r.word(kBodType)) {
    case 4:
      return surface == r.word(2) || surface == r.word(3) || inSets(kBodListStart4);
    case 5:
      return inSets(kBodListStart5);
    default:
      for (int32_t k = kBodSurfaceFirst; k <= 7; ++k) {
        if (r.word(k) == surface) return true;
      }
      return false;
  }
}

// The candidates of one kind: the members of a restricting set, or every entity of the
// kind whose record the store holds.
class Candidates {
 public:
  Candidates(bool fromSet, int32_t set, std::span<int32_t> work) : fromSet_(fromSet) {
    if (!fromSet_) return;
    int32_t mkind = 0, first = 0, last = 0;
    // SETNMB sizes the buffer; SETMBR fills it and the per-kind counts of SETCNT, and the slices
    // below take the members in the order points, lines, composite lines, surfaces, bodies.
    members_.resize(static_cast<size_t>(std::max(SETNMB(set), 0)));
    SETMBR(set, members_, static_cast<int32_t>(members_.size()), mkind, first, last);
    const int32_t points = SETCNT.word(kSetCntPoints);
    const int32_t lines = SETCNT.word(kSetCntLines);
    const int32_t composites = SETCNT.word(kSetCntComposites);
    const int32_t surfaces = SETCNT.word(kSetCntSurfaces);
    const int32_t bodies = SETCNT.word(kSetCntBodies);
    // Only as many members as the counts sum to, capped at the buffer, are kept.
    const int32_t written = std::min(points + lines + composites + surfaces + bodies,
                                     static_cast<int32_t>(members_.size()));
    members_.resize(static_cast<size_t>(std::max(written, 0)));
    // The host's work array receives the members it has room for.
    std::copy_n(members_.begin(), std::min(members_.size(), work.size()), work.begin());
    // Example: 2 points, 3 lines, 1 composite, 4 surfaces and 0 bodies give lines_ = members 2..4
    // and surfaces_ = members 6..9 (zero-based) and an empty bodies_; composite lines are never
    // offered. The spans view members_, which is not resized after this point.
    lines_ = slice(points, lines);
    surfaces_ = slice(points + lines + composites, surfaces);
    bodies_ = slice(points + lines + composites + surfaces, bodies);
  }

  // The candidate numbers of KIND (2 lines, 3 surfaces, 4 bodies).
  std::vector<int32_t> of(int32_t kind) const {
    if (fromSet_) {
      const std::span<const int32_t> s =
          kind == kKindLine ? lines_ : (kind == kKindSurface ? surfaces_ : bodies_);
      return {s.begin(), s.end()};
    }
    std::vector<int32_t> all;
    const int32_t n = countOf(kind);
    // The walk stops at the first number whose record is not held, so numbers after such a gap are
    // not offered.
    for (int32_t id = 1; id <= n && held(kind, id); ++id) all.push_back(id);
    return all;
  }

  // Without a set lines are always searched; with one, only when it has line members.
  bool lines() const { return !fromSet_ || !lines_.empty(); }

 private:
  std::span<const int32_t> slice(int32_t skip, int32_t n) const {
    const auto size = static_cast<int64_t>(members_.size());
    const int64_t a = std::clamp<int64_t>(skip, 0, size);
    // b never falls below a, so a negative count or a skip past the end gives an empty span.
    const int64_t b = std::clamp<int64_t>(int64_t{skip} + n, a, size);
    return std::span<const int32_t>(members_).subspan(static_cast<size_t>(a),
                                                      static_cast<size_t>(b - a));
  }
  static bool held(int32_t kind, int32_t id) {
    switch (kind) {
      case kKindLine:
        return lineHeld(id);
      case kKindSurface:
        return entityHeld(kArrSurfaces, kSurfaceWords, id, MODCNT.word(kCntSurfaces));
      default:
        return entityHeld(kArrBodies, kBodyWords, id, MODCNT.word(kCntBodies));
    }
  }

  bool fromSet_;
  std::vector<int32_t> members_;
  std::span<const int32_t> lines_;
  std::span<const int32_t> surfaces_;
  std::span<const int32_t> bodies_;
};

// A hit of the search: the first one names the neighbour.
void hit(int32_t& count, int32_t& nnumber, int32_t number, int32_t times = 1) {
  // TIMES adds several hits at once (a line bounding a surface twice adds 2); 0 or less adds
  // nothing and names no neighbour.
  if (times <= 0) return;
  if (count == 0) nnumber = number;
  count += times;
}

void searchPoint(int32_t point, const Candidates& c, int32_t& nkind, int32_t& nnumber,
                 int32_t& count) {
  if (!c.lines()) return;
  for (const int32_t l : c.of(kKindLine)) {
    // Composite lines and lines whose LNG08 is not positive are skipped; a line with POINT at both
    // ends scores 2.
    if (!lineHeld(l) || LNG07B(l) == kCompositeLine || LNG08(l) <= 0) continue;
    if (absWord(LNG02(l)) == point) hit(count, nnumber, l);
    if (LNG03(l) == point) hit(count, nnumber, l);
  }
  // The kind is line even when nothing is found.
  nkind = kKindLine;
}

void searchLine(int32_t line, const Candidates& c, int32_t mode, int32_t& nkind, int32_t& nnumber,
                int32_t& count) {
  for (const int32_t s : c.of(kKindSurface)) {
    SurfaceRecord r;
    if (!readSurface(s, r) || r.word(kSrfFirstElement) == 0) continue;
    // Surfaces of types outside 1 to 8, like unmeshed ones, are not counted.
    if (r.type() < 1 || r.type() > 8) continue;
    hit(count, nnumber, s, lineWaysOnSurface(line, s));
  }
  // A surface hit, or mode 1, reports kind surface; another mode with no hit leaves NKIND as
  // passed in.
  if (count > 0 || mode == kModeSurfacesOnly) nkind = kKindSurface;
  if (count > 0 || mode != kModeNormal) return;
  for (const int32_t b : c.of(kKindBody)) {
    BodyRecord r;
    if (!readBody(b, r) || r.word(kBodFirstElement) == 0) continue;
    for (const int32_t s : bodySurfaces(r)) {
      // A body scores once for each of its listed surfaces that LINE bounds, so a line on two of
      // its surfaces counts 2 for that body.
      if (lineWaysOnSurface(line, s) > 0) hit(count, nnumber, b);
    }
  }
  // Reached only in mode 0 after no surface hit; the kind is body even when no body is found.
  nkind = kKindBody;
}

void searchSurface(int32_t surface, const Candidates& c, int32_t& nkind, int32_t& nnumber,
                   int32_t& count) {
  for (const int32_t b : c.of(kKindBody)) {
    BodyRecord r;
    if (!readBody(b, r) || r.word(kBodFirstElement) == 0) continue;
    if (surfaceOnBody(surface, r)) hit(count, nnumber, b);
  }
  nkind = kKindBody;
}

}  // namespace

void ADJSRC(int32_t kind, int32_t number, int32_t& nkind, int32_t& nnumber, int32_t& count,
            std::span<int32_t> work, int32_t mode) {
  count = 0;
  // NKIND on entry selects the restriction: 0 or less none; 2, 3 or 4 a given neighbour whose
  // meshing alone is tested; 7 the stored set NNUMBER; any other value searches without
  // restriction.
  const int32_t given = nkind;
  if (given <= 0) {
    if (mode == kModeNormal) {
      // With no restriction in mode 0, a meshed entity is its own neighbour with count 1 and no
      // search is run.
      nkind = kind;
      nnumber = number;
      if (meshed(kind, number)) {
        count = 1;
        return;
      }
    }
  } else if (given == kKindLine || given == kKindSurface || given == kKindBody) {
    // The given neighbour is not checked against NUMBER, only for having elements.
    count = meshed(given, nnumber) ? 1 : 0;
    return;
  }
  // NNUMBER is read as the stored set number here, before the searches overwrite it with the first
  // hit.
  const Candidates candidates(given == kKindSet, nnumber, work);
  switch (kind) {
    case kKindPoint:
      searchPoint(number, candidates, nkind, nnumber, count);
      break;
    case kKindLine:
      searchLine(number, candidates, mode, nkind, nnumber, count);
      break;
    case kKindSurface:
      searchSurface(number, candidates, nkind, nnumber, count);
      break;
    // Bodies and other kinds have no search, so COUNT stays 0.
    default:
      break;
  }
}

// Empty for a body whose record is not held.
std::vector<int32_t> surfacesOfBody(int32_t body) {
  BodyRecord r;
  return readBody(body, r) ? bodySurfaces(r) : std::vector<int32_t>{};
}

int32_t restrictingSetSize(int32_t rkind, int32_t rnumber) {
  // RNUMBER is the host's number, one less than the stored one: with 5 sets counted, host numbers
  // 1 to 4 pass (stored 2 to 5).
  if (rkind != kKindSet || rnumber < 1 || rnumber >= MODCNT.word(kCntSets)) return 0;
  return std::max(SETNMB(rnumber + 1), 0);
}

void UADJGE(const int32_t& kind, const int32_t& number, const int32_t& rkind,
            const int32_t& rnumber, int32_t& nkind, int32_t& nnumber, std::span<int32_t> work,
            const int32_t& /*spare*/, const int32_t& mode, int32_t& status) {
  // Only points, lines and surfaces can be asked about; a body number is out of range.
  if (kind < kKindPoint || kind > kKindSurface || number < 1 || number > countOf(kind)) {
    status = kQueryOutOfRange;
    return;
  }
  int32_t count = 0;
  // An RNUMBER of 0 or less means no restriction, whatever RKIND is.
  if (rnumber > 0) {
    if (rkind >= kKindPoint && rkind <= kKindBody) {
      if (rnumber > countOf(rkind)) {
        status = kQueryOutOfRange;
        return;
      }
      // A restricting point, line, surface or body is returned as the neighbour at once, with no
      // search and no test that it is meshed or adjacent.
      nkind = rkind;
      nnumber = rnumber;
      status = kQueryDone;
      return;
    }
    if (rkind != kKindSet) {
      // NNUMBER is written even on this refusal.
      nnumber = rnumber;
      status = kQueryOutOfRange;
      return;
    }
    // Done in 64 bits so an RNUMBER at the int32 maximum cannot wrap; the stored number, the
    // host's plus one, goes to ADJSRC through NNUMBER.
    const int64_t stored = int64_t{rnumber} + 1;
    if (stored > MODCNT.word(kCntSets)) {
      status = kQueryOutOfRange;
      return;
    }
    nkind = kKindSet;
    nnumber = static_cast<int32_t>(stored);
  } else {
    nkind = 0;
    nnumber = 0;
  }
  ADJSRC(kind, number, nkind, nnumber, count, work, mode);
  // Any hit, the entity itself included, gives status 0; otherwise 2, with NKIND and NNUMBER as
  // the search left them.
  status = count > 0 ? kQueryDone : kNothingAdjacent;
}

}  // namespace kvr
