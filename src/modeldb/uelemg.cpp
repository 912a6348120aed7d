// SPDX-License-Identifier: MIT
// The element range of an entity: UELEMG.
#include "modeldb/own/idpack.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/uelemg.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include "modeldb/entrec.h"
#include "modeldb/idpack.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/entrec.h"
#include "modeldb/qrystat.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"

namespace kvr {
namespace {

// UELEMG's own statuses beside those every query shares (qrystat.h).
constexpr int32_t kComposite = 3;
constexpr int32_t kNotMeshed = 4;

constexpr int32_t kWholeModel = 0;
constexpr int32_t kPoint = 1;
constexpr int32_t kLine = 2;
constexpr int32_t kSurface = 3;
constexpr int32_t kBody = 4;

// The element type of a meshed point, and the steps from a surface's and a body's
// element-type code to the element type.
constexpr int32_t kPointElementType = 20;
constexpr int32_t kSurfaceTypeStep = 2;
constexpr int32_t kBodyTypeStep = 10;

// The owner words of each kind: its record array and width, its count word, and the
// words of the first and last element, the element-type code (the word mod 100), the
// material and property and the group (group x 100 + units part). A point has one
// element and its element-type code in its group word.
struct OwnerWords {
  ArrayNo array;
  int32_t width;
  int32_t countWord;
  int32_t first;
  int32_t last;
  int32_t code;
  int32_t materialProperty;
  int32_t group;
};

constexpr std::array<OwnerWords, 4> kOwnerWords = {{
    {kArrPoints, kPointWords, kCntPoints, 5, 5, 8, 7, 8},
    {kArrLines, kLineWords, kCntLines, 8, 9, 7, 11, 12},
    {kArrSurfaces, kSurfaceWords, kCntSurfaces, 7, 8, 6, 11, 10},
    {kArrBodies, kBodyWords, kCntBodies, 9, 10, 8, 12, 13},
}};

// The record buffer of ENTBUF that holds an entity of KIND.
std::span<int32_t> buffer(int32_t kind) {
  switch (kind) {
    case kPoint: return gEntBuf.point;
    case kLine: return gEntBuf.line;
    case kSurface: return gEntBuf.surface;
    default: return gEntBuf.body;
  }
}

}  // namespace

int32_t ownersToWalk(int32_t kind) {
  const OwnerWords& w = kOwnerWords[static_cast<std::size_t>(kind - 1)];
  const int64_t held = int64_t{gRegHed.ARRLEN(w.array)} / w.width;
  return static_cast<int32_t>(std::clamp<int64_t>(gModCnt.word(w.countWord), 0, held));
}

void UELEMG(const int32_t& kind, const int32_t& number, int32_t& first, int32_t& last,
            int32_t& eltype, int32_t& units, int32_t& material, int32_t& property,
            int32_t& group, int32_t& status) {
  const int32_t offset = elementOffset();
  if (kind == kWholeModel) {
    first = clampWord(int64_t{offset} + 1);
    last = clampWord(int64_t{highestElement()} + offset);
    eltype = units = material = property = group = 0;
    status = kQueryDone;
    return;
  }
  units = 0;
  group = 0;
  if (kind < kPoint || kind > kBody) {
    status = kQueryOutOfRange;
    return;
  }
  const OwnerWords& w = kOwnerWords[static_cast<std::size_t>(kind - 1)];
  if (number < 1 || number > gModCnt.word(w.countWord)) {
    status = kQueryOutOfRange;
    return;
  }
  // A record the store does not hold is no entity (reading it would end the run).
  if (!entityHeld(w.array, w.width, number, gModCnt.word(w.countWord)) ||
      ENTEXS(number, kind) == 0) {
    status = kQueryMissing;
    return;
  }
  const std::span<int32_t> rec = buffer(kind);
  RECIO(RecordIo::Read, w.array, number, rec);
  auto word = [&rec](int32_t k) { return rec[static_cast<std::size_t>(k - 1)]; };
  if (kind == kLine && word(7) / 100 == kCompositeLine) {
    status = kComposite;
    return;
  }
  const int32_t firstElement = word(w.first);
  if (firstElement == 0) {
    first = 0;
    last = kind == kPoint ? 0 : word(w.last);
    status = kNotMeshed;
    return;
  }
  const int32_t code = word(w.code) % 100;
  const int32_t groupWord = word(w.group);
  first = clampWord(int64_t{firstElement} + offset);
  last = clampWord(int64_t{word(w.last)} + offset);
  switch (kind) {
    case kPoint:
      eltype = code != 0 ? kPointElementType : 0;
      units = code;
      break;
    case kLine: eltype = code; break;
    case kSurface: eltype = code != 0 ? code + kSurfaceTypeStep : 0; break;
    default: eltype = code != 0 ? code + kBodyTypeStep : 0; break;
  }
  if (kind != kPoint) units = groupWord % 100 == 0 ? 1 : groupWord % 100;
  // Before start-up the modulus is 0: the word is then the material alone.
  const int32_t modulus = gIdPack.modulus > 0 ? gIdPack.modulus : 1;
  material = word(w.materialProperty) / modulus;
  property = word(w.materialProperty) % modulus;
  group = groupWord / 100;
  status = kQueryDone;
}

}  // namespace kvr
