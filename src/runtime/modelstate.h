// The start-up's reach into the model database and the geometry kernel: the words the
// reading road's and the writing road's start put into their start state, the registry
// head that the window slots save and restore, and the model words that the numbered
// settings read. Those floors stand above the runtime and fill this table in their
// install routines (installModelDbHooks, installGeometryHooks). A slot left empty stands
// for a library without that floor: its words are not there to set, a registry not there
// to save, and the model words read as zero, as they are before any model is loaded.
#pragma once

#include <cstdint>

namespace kvr {

struct ModelStateHooks {
  // MDLCON: MODCON, the analysis-program word of MODCNT, the BINSET name of GEOSTA and
  // the two words of IDPACK (model database).
  void (*resetModelConstants)() = nullptr;
  // MDLCON: GEOCON (geometry kernel).
  void (*resetGeometryConstants)() = nullptr;
  // SETDEF: the index-file layout words 39-82 of IDXLAY (model database).
  void (*resetIndexLayout)() = nullptr;
  // DSPRST: every window slot's saved registry head cleared (mode 1), the registry head
  // in force saved into window slot S (mode 3) and put back from it (mode 4) (model
  // database).
  void (*clearSavedRegistries)() = nullptr;
  void (*saveRegistry)(int32_t s) = nullptr;
  void (*restoreRegistry)(int32_t s) = nullptr;
  // SETGET: the highest node and element numbers with their numbering offsets added,
  // and the model tolerance (model database).
  void (*highestNumbers)(int64_t& node, int64_t& element) = nullptr;
  float (*modelTolerance)() = nullptr;
};

inline ModelStateHooks gModelStateHooks;

}  // namespace kvr
