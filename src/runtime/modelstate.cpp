/*
 * Reads the model's highest numbers and tolerance through gModelStateHooks, answering zero
 * whenever a slot is empty.
 */
#include "runtime/modelstate.h"

namespace kvr {

void readHighestNumbers(int64_t& node, int64_t& element) {
  // Zeroed first, so without a hook both numbers read 0.
  node = 0;
  element = 0;
  if (gModelStateHooks.highestNumbers != nullptr) gModelStateHooks.highestNumbers(node, element);
}

float readModelTolerance() {
  return gModelStateHooks.modelTolerance != nullptr ? gModelStateHooks.modelTolerance() : 0.0f;
}

}  // namespace kvr
