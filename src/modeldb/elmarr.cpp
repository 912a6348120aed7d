// SPDX-License-Identifier: MIT
// The readers of the element geometry work arrays.
#include "modeldb/elmarr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "modeldb/elttab.h"
#include "runtime/displaystate.h"

namespace kvr {
namespace {

// The first position and the word count of element K's words in the array VALUES that
// the start positions STARTS index, read through WORK; false when they lead outside the
// arrays, outside WORK or run backwards.
bool locate(std::span<int32_t> work, const RoadArray& starts, const RoadArray& values, int32_t k,
            int32_t& first, int32_t& count) {
  // Reads start records K and K+1 into WORK: the start of element K's words and the start of the
  // next element, which for the last element is the end marker. The size test comes first so that
  // first(2) stays inside WORK.
  if (work.size() < 2 || !starts.get(k, 2, work.first(2))) return false;
  first = work[0];
  // The difference is taken in 64 bits so that extreme start values cannot overflow; starts 100
  // and 112 give first 100 and 12 words.
  const int64_t n = int64_t{work[1]} - work[0];
  // N must fit in WORK because callers read the N words into it. N of 0 passes with a count of 0.
  if (n < 0 || n > static_cast<int64_t>(work.size()) || !values.exist(first, n)) return false;
  count = static_cast<int32_t>(n);
  return true;
}

// DSPADD on the displacement array of ARRAYS.
void addDisplacement(const RoadArray& displacements, int32_t s, float& x, float& y, float& z) {
  const DspSta& d = DSPSTA;
  if (s < d.displacementFirst || s > d.displacementLast) return;
  // Record 1 holds the displacement of sequence displacementFirst, so with a first of 50, S 52
  // reads record 3.
  const int64_t r = int64_t{s} - d.displacementFirst + 1;
  // The vector starts at zero, and a failed read returns before anything is added, so X, Y and Z
  // stay untouched.
  std::array<float, 3> v{};
  if (r > std::numeric_limits<int32_t>::max() ||
      !displacements.get(static_cast<int32_t>(r), 1, v)) {
    return;
  }
  x += d.displacementScale * v[0];
  y += d.displacementScale * v[1];
  z += d.displacementScale * v[2];
}

}  // namespace

ElementArrays::ElementArrays()
    : records(kElementRecordHandle),
      starts(kElementStartHandle),
      faceKeys(kFaceKeyHandle),
      faceKeyStarts(kFaceKeyStartHandle),
      coordinates(kNodeCoordinateHandle),
      displacements(kDisplacementHandle) {}

bool readElementRecord(const ElementArrays& arrays, std::span<int32_t> work, int32_t k,
                       int32_t& id, int32_t& type, int32_t& ieatt1, int32_t& ieatt2,
                       std::span<int32_t> nodeIds, std::span<int32_t> sequences, int32_t& nodes) {
  int32_t first = 0;
  int32_t words = 0;
  // Besides fitting in WORK, the record must hold at least the four head words.
  if (!locate(work, arrays.starts, arrays.records, k, first, words) || words < kWorkRecordHead) {
    return false;
  }
  arrays.records.get(first, words, work);
  // The record stores the type before the id, the reverse of the output order.
  type = work[0];
  id = work[1];
  ieatt1 = work[2];
  ieatt2 = work[3];
  // The node count is the type's ELNCNT, raised to at least 0 and cut at the smaller output; a
  // type of 8 nodes with outputs of 4 gives 4.
  const std::size_t capacity = std::min(nodeIds.size(), sequences.size());
  const int32_t n = static_cast<int32_t>(
      std::min<int64_t>(std::max(ELNCNT(ElementType{type}), 0), static_cast<int64_t>(capacity)));
  // The n node pairs must lie inside the record: 4 nodes need 4 + 8 = 12 words.
  if (kWorkRecordHead + 2 * int64_t{n} > words) return false;
  // The pairs are interleaved: the node id is at 4 + 2j and the sequence number at 5 + 2j.
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    nodeIds[j] = work[kWorkRecordHead + 2 * j];
    sequences[j] = work[kWorkRecordHead + 2 * j + 1];
  }
  nodes = n;
  return true;
}

bool readElementCoordinates(const ElementArrays& arrays, std::span<const int32_t> sequences,
                            std::span<float> x, std::span<float> y, std::span<float> z) {
  const std::size_t n = std::min({sequences.size(), x.size(), y.size(), z.size()});
  const bool displaced = DSPSTA.displacementSwitch != 0;
  std::array<float, 3> xyz{};
  // Only the shortest of the four spans is filled; extra sequence numbers are ignored.
  for (std::size_t j = 0; j < n; ++j) {
    const int32_t s = sequences[j];
    // A failing node stops the loop, and only the earlier nodes keep their coordinates.
    if (!arrays.coordinates.get(s, 1, xyz)) return false;
    if (displaced) addDisplacement(arrays.displacements, s, xyz[0], xyz[1], xyz[2]);
    x[j] = xyz[0];
    y[j] = xyz[1];
    z[j] = xyz[2];
  }
  return true;
}

bool readFaceKeys(const ElementArrays& arrays, std::span<int32_t> work, int32_t k,
                  std::span<int32_t> keys, int32_t& count) {
  int32_t first = 0;
  int32_t n = 0;
  if (!locate(work, arrays.faceKeyStarts, arrays.faceKeys, k, first, n)) return false;
  // All N keys go through WORK, but only as many as KEYS holds are copied. COUNT still gives N, so
  // a caller can see that the list was cut.
  arrays.faceKeys.get(first, n, work);
  std::copy_n(work.begin(), std::min(static_cast<std::size_t>(n), keys.size()), keys.begin());
  count = n;
  return true;
}

void ELMXYZ(std::span<int32_t> work, int32_t k, int32_t& id, int32_t& type, int32_t& ieatt1,
            int32_t& ieatt2, std::span<float> x, std::span<float> y, std::span<float> z,
            std::span<int32_t> nodeIds, std::span<int32_t> sequences, int32_t& status) {
  const ElementArrays arrays;
  // The node spans are cut at the coordinate capacity so that N never exceeds what X, Y and Z can
  // take.
  const std::size_t capacity = std::min({x.size(), y.size(), z.size()});
  int32_t n = 0;
  // The && reads coordinates only after the record succeeds, over the N sequence numbers it has
  // just filled.
  const bool read =
      readElementRecord(arrays, work, k, id, type, ieatt1, ieatt2,
                        nodeIds.first(std::min(nodeIds.size(), capacity)),
                        sequences.first(std::min(sequences.size(), capacity)), n) &&
      readElementCoordinates(arrays, sequences.first(static_cast<std::size_t>(n)), x, y, z);
  status = read ? 0 : 1;
}

void DSPADD(int32_t s, float& x, float& y, float& z) {
  addDisplacement(RoadArray(kDisplacementHandle), s, x, y, z);
}

void FACLST(std::span<int32_t> work, int32_t k, std::span<int32_t> keys, int32_t& count,
            int32_t& status) {
  // COUNT is set to 0 first because readFaceKeys leaves it unset on failure.
  count = 0;
  status = readFaceKeys(ElementArrays(), work, k, keys, count) ? 0 : 1;
}

}  // namespace kvr
