#include "runtime/interrupt.h"

namespace kvr {

void resetInterrupt() {
  gInterrupt.flag = 0;
  gInterrupt.value = 0;
  gInterrupt.endedInput = 0;
}

bool takeInterrupt() {
  if (gInterrupt.flag == 0) return false;
  gInterrupt.flag = 0;
  gInterrupt.endedInput = 1;
  return true;
}

}  // namespace kvr
