// SPDX-License-Identifier: MIT
// TOPARR, ELMXYZ, DSPADD, FACLST: the element geometry work arrays.

#include "dbinterface/toparr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "dbinterface/bldnix.h"
#include "dbinterface/eltacc.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/reslvl.h"
#include "geometry/elshap.h"
#include "modeldb/arrreg.h"
#include "modeldb/dblevl.h"
#include "modeldb/elnord.h"
#include "modeldb/elttab.h"
#include "modeldb/recwords.h"
#include "modeldb/roadarr.h"
#include "runtime/displaystate.h"

namespace kvr {
namespace {

// Each work record is a fixed head followed by two words per node (its id, then its sequence), so
// this array can hold the element with the most nodes.
constexpr int32_t kWorkRecordWords = kWorkRecordHead + 2 * kMaxElementNodes;

// The counters of the copy: elements copied (c), words of work records (f) and face keys
// (g) written so far.
struct CopyCounts {
  int32_t elements = 0;
  int32_t recordWords = 0;
  int32_t keyWords = 0;
};

// Copies the entries of dataset TYPE of the open database; false when it is missing or
// the arrays would pass the largest record number.
bool copyElements(int32_t type, std::span<int32_t> buffer, CopyCounts& counts) {
  dropSlotClaim();
  EntryCursor cursor(buffer, type);
  if (cursor.missing()) return false;
  std::array<int32_t, kWorkRecordWords> record{};
  std::array<int32_t, kMaxElementNodes> ids{};
  std::array<int32_t, kMaxElementNodes> sequences{};
  std::array<int32_t, ElShap::kMaxFaces> keys{};
  bool fits = true;
  for (; cursor.atEntry(); cursor.next()) {
    const int32_t q = cursor.q();
    const int32_t t = cursor.elementType();
    // The node count is clamped to 0..kMaxElementNodes, so the record, ids and sequences arrays
    // stay in bounds whatever ELNCNT answers.
    const int32_t n = std::clamp(ELNCNT(ElementType{t}), 0, kMaxElementNodes);
    record[0] = t;
    record[1] = cursor.elementId();
    record[2] = RECW3(buffer, q);
    record[3] = ENTW4(buffer, q);
    ELNODS(buffer, q, n, ids);
    ENNODS(buffer, q, n, sequences);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      record[kWorkRecordHead + 2 * k] = ids[k];
      record[kWorkRecordHead + 2 * k + 1] = sequences[k];
    }
    const int32_t words = kWorkRecordHead + 2 * n;

    // Elements not of dimension 2 or 3 take one key word, a 0. A 2D or 3D element whose face count
    // clamps to 0 writes no keys, so its face-key start equals the next element's start.
    int32_t keyCount = 1;
    keys[0] = 0;
    const int32_t dim = ELTDIM(ElementType{t});
    if (dim == 2 || dim == 3) {
      keyCount = std::clamp(ELTFAC(ElementType{t}), 0, static_cast<int32_t>(keys.size()));
      for (int32_t j = 1; j <= keyCount; ++j) {
        keys[static_cast<std::size_t>(j - 1)] = FACNGB(buffer, q + ELTBLN(ElementType{t}), j);
      }
    }

    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // The check is done in 64 bits before anything of this element is written. Each counter plus
    // this element's words, plus one for the next start position, must stay within int32. The
    // elements count needs +2 because endMarkers writes position elements + 1 after this element's
    // increment.
    if (int64_t{counts.recordWords} + words + 1 > kLargest ||
        int64_t{counts.keyWords} + keyCount + 1 > kLargest || counts.elements + int64_t{2} > kLargest) {
      fits = false;
      break;
    }
    ++counts.elements;
    // Positions are 1-based. For example, a first element of 20 words fills 1..20 and its start is
    // 1, and the next element starts at 21.
    putRoadWords(kElementRecordHandle, counts.recordWords + 1,
             std::span<int32_t>(record).first(static_cast<std::size_t>(words)));
    std::array<int32_t, 1> start{counts.recordWords + 1};
    putRoadWords(kElementStartHandle, counts.elements, start);
    if (keyCount > 0) {
      putRoadWords(kFaceKeyHandle, counts.keyWords + 1,
               std::span<int32_t>(keys).first(static_cast<std::size_t>(keyCount)));
    }
    start[0] = counts.keyWords + 1;
    putRoadWords(kFaceKeyStartHandle, counts.elements, start);
    counts.recordWords += words;
    counts.keyWords += keyCount;
  }
  dropSlotClaim();
  return fits;
}

// Record c + 1 of both start-position arrays: the end of the last element's words.
void endMarkers(const CopyCounts& counts) {
  // A reader takes element i's words from start[i] to start[i + 1] - 1. For example, elements of
  // 20 and 12 words give starts 1 and 21 and the end marker 33.
  const int32_t c = counts.elements + 1;
  std::array<int32_t, 1> end{counts.recordWords + 1};
  putRoadWords(kElementStartHandle, c, end);
  end[0] = counts.keyWords + 1;
  putRoadWords(kFaceKeyStartHandle, c, end);
}

}  // namespace

void TOPARR(int32_t type, std::span<int32_t> buffer, int32_t& status) {
  status = 0;
  CopyCounts counts;
  if (DBLEVL.numberingMode == kStoredNumbering) {
    if (copyElements(type, buffer, counts)) {
      endMarkers(counts);
    } else {
      status = 1;
    }
    return;
  }
  // RESLVL is given the same slice twice, cut to at most kLargestPageWords.
  const std::span<int32_t> page =
      buffer.first(std::min<std::size_t>(buffer.size(), kLargestPageWords));
  int32_t level = 0;
  int32_t results = 0;
  int32_t second = 0;
  int32_t done = 0;
  int32_t error = 0;
  bool failed = false;
  // Each pass moves RESLVL to the next leaf. The counts run on across leaves, so all leaves end up
  // in one continuous list.
  for (;;) {
    RESLVL(page, page, 0, level, results, second, done, error);
    if (error != 0) {
      failed = true;
      break;
    }
    if (done != 0) break;
    if (!copyElements(type, buffer, counts)) {
      failed = true;
      break;
    }
  }
  if (!failed) endMarkers(counts);
  // Level -1 is called even after a failure, so the walk is always returned from. An error from
  // that call also sets status 1.
  level = -1;
  RESLVL(page, page, 0, level, results, second, done, error);
  if (failed || error != 0) status = 1;
}

}  // namespace kvr
