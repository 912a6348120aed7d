// SPDX-License-Identifier: MIT
// INCFTB: per window slot, the head of the named-array registry saved with that slot
// (REGHED): its set-up mode, its highest array number, the store file it keeps its arrays
// in (0 when none was saved), and the six per-array words of arrays 1 to that number. The
// block is zero at load. A window slot is saved and restored with its registry head by
// saveWindow and restoreWindow, which run the display state's slot routine (DSPRST); each
// road's start clears every slot (DIINI, USTRT2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "modeldb/reghed.h"
#include "runtime/slttab.h"

namespace kvr {

// One saved registry head.
struct SavedRegistry {
  int32_t mode = 0;
  int32_t top = 0;
  std::array<std::array<int32_t, RegHed::kArrays>, RegHed::kArrayWords> words{};
};

struct SlotRegistryTable {
  // Store file saved with slot S (1..20).
  int32_t& storeFile(int32_t s) { return storeFiles[static_cast<std::size_t>(s - 1)]; }
  int32_t storeFile(int32_t s) const { return storeFiles[static_cast<std::size_t>(s - 1)]; }
  SavedRegistry& registry(int32_t s) { return registries[static_cast<std::size_t>(s - 1)]; }

  std::array<int32_t, SlotTable::kSlots> storeFiles{};
  std::array<SavedRegistry, SlotTable::kSlots> registries{};
};

// Every slot's saved registry head cleared.
void clearSavedRegistries();

// The display state saved into the window slot of KEY (DSPRST mode 3), and with it the
// registry head in force: its mode, its highest array number (held to 0..57), its store
// file, and the per-array words of arrays 1 to that number. KEY 0 saves nothing.
void saveWindow(int32_t key);

// The view words restored from the window slot of KEY (DSPRST mode 4), and the registry
// head put back from it: its mode, highest array number and store file, and the per-array
// words of arrays 1 to that number (held to 0..57). KEY 0, or a key that no slot holds,
// restores nothing.
void restoreWindow(int32_t key);

}  // namespace kvr
