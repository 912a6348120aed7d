// SPDX-License-Identifier: MIT
// What the raw transfer (modeldb/pageio.cpp) gives the two files of the page layer above
// it, declared here for their code alone: the pages (modeldb/dbpage.cpp) and the held
// pages (modeldb/heldpages.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "modeldb/pageio.h"
#include "modeldb/recordio.h"

namespace kvr {

// The abort flag of STOPRN with which a failed transfer or a page out of range ends the run.
inline constexpr int32_t kAbortRun = 1;

// The words of the first N of BUFFER, cut at its capacity (N below 0 counts as 0).
inline std::span<int32_t> firstWords(std::span<int32_t> buffer, int64_t n) {
  return buffer.first(
      static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(buffer.size()))));
}

// The dialogue of RANDIO after a transfer of record RECORD (SIZE words) of UNIT failed with
// STATUS: writes the " !RANDIO Error:" line to the log file; inside a guest call notes the
// cause and stops. Outside one it asks the operator, and returns when the transfer is to
// be retried; a confirmed Abort ends the run.
void transferFailed(int32_t status, int64_t record, int32_t size, RecordIo direction, int32_t unit);

// Runs ATTEMPT, a transfer of record RECORD (SIZE words) of UNIT, through the dialogue of
// RANDIO until it succeeds: a failure inside a guest call stops, outside one the operator
// may retry.
template <class Attempt>
int32_t withDialogue(const Attempt& attempt, int64_t record, int32_t size, RecordIo direction,
                     int32_t unit) {
  for (;;) {
    const int32_t status = attempt();
    if (status <= 0) return status;
    transferFailed(status, record, size, direction, unit);
  }
}

// RANDIO with a record number of 64 bits: the pseudo-units' records (PAGDSP) may pass the
// 32-bit range.
int32_t transferRecord(std::span<int32_t> buffer, int64_t record, int32_t size, RecordIo direction,
                       int32_t unit);

// A read of page PAGE of class CLS, told to the page read observer (setPageReadObserver).
void notePageRead(int32_t cls, int32_t page);

}  // namespace kvr
