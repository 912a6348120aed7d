// SPDX-License-Identifier: MIT
// IDXLAY, the index-file layout words (modeldb/idxlay.h): the model database's own.
#pragma once

#include "modeldb/idxlay.h"

namespace kvr {

inline IdxLay gIdxLay;

}  // namespace kvr
