// SPDX-License-Identifier: MIT
// PNTELM: the element of a point.
#include "modelquery/setlst.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modelquery/qrydata.h"

namespace kvr {
namespace {

constexpr int32_t kPointElementShape = 20;
constexpr int32_t kPointElementWord = 5;

}  // namespace

void PNTELM(int32_t point, int32_t& first, int32_t& last, int32_t& type) {
  first = 0;
  last = 0;
  type = 0;
  // Returns with all three outputs left at 0 when the number is not a point held in the point
  // array, as counted by MODCNT's point word.
  if (!entityHeld(kArrPoints, kPointWords, point, MODCNT.word(kCntPoints))) return;
  std::array<int32_t, kPointWords> rec{};
  RECIO(RecordIo::Read, kArrPoints, point, rec);
  const int32_t w = absWord(rec[kPointElementWord - 1]);
  // An element above the highest number also gives all zeros. A stored 0 passes this test, so it
  // yields first = last = 0 with type 20.
  if (w > highestElement()) return;
  first = w;
  last = w;
  type = kPointElementShape;
}

}  // namespace kvr
