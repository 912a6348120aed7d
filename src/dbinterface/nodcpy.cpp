// SPDX-License-Identifier: MIT
// NODCPY: the node coordinate array.

#include "dbinterface/nodcpy.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dbinterface/bldnix.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/reslvl.h"
#include "modeldb/arrreg.h"
#include "modeldb/cmptrf.h"
#include "modeldb/dblevl.h"

namespace kvr {
namespace {

constexpr int32_t kEntryWordsRead = 7;

// Puts the nodes of the open database from record K + 1 on; K counts them.
void copyNodes(int32_t mode, std::span<int32_t> buffer, int32_t& k) {
  dropSlotClaim();
  EntryCursor cursor(buffer, kNodeDataset, EntryCursor::Reading::IntoSlot,
                     EntryCursor::Reads::Accessors);
  std::array<float, 3> xyz{};
  std::array<int32_t, 3> idWords{};
  // A node read where it is kept has no page: the words of its entry up to its x, y and z,
  // which NODXYZ and PAGW3 read, are taken here.
  std::array<int32_t, kEntryWordsRead> entry{};
  // The records go to the arrays a run of consecutive nodes at a time.
  ArrayRun coordinates(kNodeCoordinateHandle, 3, ArrayRun::kRealRecords);
  ArrayRun table(kNodeTableHandle, 3, ArrayRun::kIntegerRecords);
  for (; cursor.atEntry(); cursor.next()) {
    ++k;
    std::span<const int32_t> words = cursor.words();
    int32_t q = cursor.q();
    if (words.empty()) {
      for (int32_t w = 1; w <= kEntryWordsRead; ++w) {
        entry[static_cast<std::size_t>(w - 1)] = cursor.entryWord(w);
      }
      words = entry;
      q = 1;
    }
    NODXYZ(words, q, xyz[0], xyz[1], xyz[2]);
    coordinates.put(k, {}, xyz);
    if (mode == 2) {
      idWords = {cursor.nodeId(), PAGW3(words, q), 0};
      table.put(k, idWords, {});
    }
  }
  coordinates.flush();
  table.flush();
  dropSlotClaim();
}

}  // namespace

void NODCPY(int32_t mode, std::span<int32_t> buffer, int32_t& status) {
  status = 0;
  int32_t k = 0;
  if (DBLEVL.numberingMode == kStoredNumbering) {
    copyNodes(mode, buffer, k);
    return;
  }
  const std::span<int32_t> page = buffer.first(std::min<std::size_t>(buffer.size(), kLargestPageWords));
  int32_t level = 0;
  int32_t results = 0;
  int32_t second = 0;
  int32_t done = 0;
  int32_t error = 0;
  for (;;) {
    RESLVL(page, page, 0, level, results, second, done, error);
    if (done != 0 || error != 0) break;
    copyNodes(mode, buffer, k);
  }
  level = -1;
  RESLVL(page, page, 0, level, results, second, done, error);
  if (error != 0) status = 1;
}

}  // namespace kvr
