/*
 * Clears the interrupt words and lets the command-file reader take a pending interrupt only once.
 */
#include "runtime/interrupt.h"

namespace kvr {

void resetInterrupt() {
  INTRPT.flag = 0;
  INTRPT.value = 0;
  INTRPT.endedInput = 0;
}

bool takeInterrupt() {
  if (INTRPT.flag == 0) return false;
  INTRPT.flag = 0;
  INTRPT.endedInput = 1;
  return true;
}

}  // namespace kvr
