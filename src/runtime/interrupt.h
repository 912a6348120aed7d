// SPDX-License-Identifier: MIT
// INTRPT: the interrupt words of the run. The interrupt signal handler (SIGHND) sets
// the flag to the value word; the command-file reader polls the flag, clears it and
// records that an interrupt ended input. The handler runs asynchronously, so the two
// words it touches are volatile sig_atomic_t.
#pragma once

#include <csignal>
#include <cstdint>

namespace kvr {

struct InterruptWords {
  volatile std::sig_atomic_t flag = 0;
  volatile std::sig_atomic_t value = 0;
  int32_t endedInput = 0;  // 1 once an interrupt has ended input
};

// All three words back to 0, as start-up leaves them.
void resetInterrupt();

// Takes a pending interrupt: false when the flag is 0; otherwise clears it, records that
// the interrupt ended input and answers true.
bool takeInterrupt();

}  // namespace kvr
