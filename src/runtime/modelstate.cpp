#include "runtime/modelstate.h"

namespace kvr {

void readHighestNumbers(int64_t& node, int64_t& element) {
  node = 0;
  element = 0;
  if (gModelStateHooks.highestNumbers != nullptr) gModelStateHooks.highestNumbers(node, element);
}

float readModelTolerance() {
  return gModelStateHooks.modelTolerance != nullptr ? gModelStateHooks.modelTolerance() : 0.0f;
}

void saveWindowRegistry(int32_t s) {
  if (gModelStateHooks.saveRegistry != nullptr) gModelStateHooks.saveRegistry(s);
}

void restoreWindowRegistry(int32_t s) {
  if (gModelStateHooks.restoreRegistry != nullptr) gModelStateHooks.restoreRegistry(s);
}

}  // namespace kvr
