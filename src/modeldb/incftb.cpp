// The registry heads saved with the window slots.
#include "modeldb/incftb.h"

#include <algorithm>

#include "modeldb/reghed.h"

namespace kvr {
namespace {

int32_t savedTop(int32_t top) { return std::clamp(top, 0, RegHed::kArrays); }

}  // namespace

void clearSavedRegistries() { INCFTB = {}; }

void saveRegistry(int32_t s) {
  SavedRegistry& saved = INCFTB.registry(s);
  saved.mode = REGHED.mode;
  saved.top = savedTop(REGHED.top);
  INCFTB.storeFile(s) = REGHED.file;
  for (int32_t w = 1; w <= RegHed::kArrayWords; ++w) {
    for (int32_t k = 1; k <= saved.top; ++k) {
      saved.words[static_cast<size_t>(w - 1)][static_cast<size_t>(k - 1)] = REGHED.word(w, k);
    }
  }
}

void restoreRegistry(int32_t s) {
  const SavedRegistry& saved = INCFTB.registry(s);
  REGHED.mode = saved.mode;
  REGHED.top = saved.top;
  REGHED.file = INCFTB.storeFile(s);
  for (int32_t w = 1; w <= RegHed::kArrayWords; ++w) {
    for (int32_t k = 1; k <= savedTop(saved.top); ++k) {
      REGHED.word(w, k) = saved.words[static_cast<size_t>(w - 1)][static_cast<size_t>(k - 1)];
    }
  }
}

}  // namespace kvr
