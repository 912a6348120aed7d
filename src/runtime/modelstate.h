// What the runtime reads of the model database: the model words that the numbered
// settings read. The model database stands above the runtime and fills gModelStateHooks
// in installModelDbHooks; the runtime asks through the routines below, never the slots
// themselves. A slot left empty (nullptr) stands for a library without a model database:
// the model words read as zero, as they are before any model is loaded. (The window
// slots' registry heads are the model database's own: modeldb/incftb.h.)
//
// The start state of the model database's and the geometry kernel's words is not set
// from here: each road's start resets every floor in turn (DIINI, USTRT2).
#pragma once

#include <cstdint>

namespace kvr {

struct ModelStateHooks {
  // SETGET: the highest node and element numbers with their numbering offsets added,
  // and the model tolerance.
  void (*highestNumbers)(int64_t& node, int64_t& element) = nullptr;
  float (*modelTolerance)() = nullptr;
};

inline ModelStateHooks gModelStateHooks;

// The highest node and element numbers of the model (0 and 0 without one).
void readHighestNumbers(int64_t& node, int64_t& element);
// The model tolerance (0 without a model).
float readModelTolerance();

}  // namespace kvr
