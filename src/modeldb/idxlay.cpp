// SPDX-License-Identifier: MIT
// The index-file layout's start values.
#include "modeldb/idxlay.h"
#include "modeldb/own/idxlay.h"

#include <array>

namespace kvr {
namespace {

// IDXLAY words 39 to 82; words 73-79 are the record lengths of control classes 101-107.
constexpr int32_t kLayoutFirst = 39;
constexpr std::array<int32_t, 44> kLayout = {
    0, 0, 0, 0, 27, 0, 0, 0, 0, 0,     // 39-48
    0, 0, 0, 0, 12, 8, 1, 2, 1, 1,     // 49-58
    1, 0, 0, 0, 6, 6, 6, 6, 8, 20,     // 59-68
    10, 0, 0, 0, 8, 11, 60, 48, 96, 96,  // 69-78
    96, 0, 0, 0,                       // 79-82
};

}  // namespace

void resetIndexLayout() {
  for (size_t k = 0; k < kLayout.size(); ++k) {
    gIdxLay.word(kLayoutFirst + static_cast<int32_t>(k)) = kLayout[k];
  }
}

}  // namespace kvr
