// SPDX-License-Identifier: MIT
// The registry heads saved with the window slots.
#include "modeldb/incftb.h"

#include <algorithm>

#include "modeldb/own/incftb.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// Holds a registry top to 0..RegHed::kArrays, so the copy loops never index past the saved arrays:
// a top of -3 copies nothing.
int32_t savedTop(int32_t top) { return std::clamp(top, 0, RegHed::kArrays); }

int32_t slotOf(int32_t key) {
  // s starts at 0, the value restoreWindow takes to mean no slot holds the key.
  int32_t s = 0;
  SLTFND(key, s);
  return s;
}

void saveRegistry(int32_t s) {
  SavedRegistry& saved = gIncFtb.registry(s);
  saved.mode = gRegHed.mode;
  saved.top = savedTop(gRegHed.top);
  gIncFtb.storeFile(s) = gRegHed.file;
  for (int32_t w = 1; w <= RegHed::kArrayWords; ++w) {
    // Only arrays 1..top are copied; the saved words of higher arrays keep what an earlier save
    // left.
    for (int32_t k = 1; k <= saved.top; ++k) {
      saved.words[static_cast<size_t>(w - 1)][static_cast<size_t>(k - 1)] = gRegHed.word(w, k);
    }
  }
}

void restoreRegistry(int32_t s) {
  const SavedRegistry& saved = gIncFtb.registry(s);
  gRegHed.mode = saved.mode;
  // The top is put back as saved, but only the clamped count of arrays is copied.
  gRegHed.top = saved.top;
  gRegHed.file = gIncFtb.storeFile(s);
  for (int32_t w = 1; w <= RegHed::kArrayWords; ++w) {
    for (int32_t k = 1; k <= savedTop(saved.top); ++k) {
      gRegHed.word(w, k) = saved.words[static_cast<size_t>(w - 1)][static_cast<size_t>(k - 1)];
    }
  }
}

}  // namespace

void clearSavedRegistries() { gIncFtb = {}; }

void saveWindow(int32_t key) {
  if (key == 0) return;
  DSPRST(3, key);
  saveRegistry(slotOf(key));
}

void restoreWindow(int32_t key) {
  if (key == 0) return;
  const int32_t s = slotOf(key);
  // A key that no slot holds leaves both the display state and the registry head untouched.
  if (s == 0) return;
  DSPRST(4, key);
  restoreRegistry(s);
}

}  // namespace kvr
