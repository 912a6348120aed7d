// SPDX-License-Identifier: MIT
#include "runtime/gridmd.h"
#include "runtime/own/gridmd.h"

namespace kvr {

int32_t GRIDMD() { return gAppMod == kGridVocabularyMode ? 1 : 0; }

}  // namespace kvr
