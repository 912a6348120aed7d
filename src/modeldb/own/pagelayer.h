// SPDX-License-Identifier: MIT
// What the two files of the page layer share, declared here for their code alone: the
// transfers (modeldb/dbpage.cpp) and the held pages (modeldb/heldpages.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "modeldb/dbfiles.h"
#include "modeldb/recordio.h"

namespace kvr {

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

// A read of page PAGE of class CLS, told to the page read observer (setPageReadObserver).
void notePageRead(int32_t cls, int32_t page);

// The transfer of page PAGE of data-file class CLS through the held pages: true when it
// was served by them, false when it goes to the file of SLOT.
bool heldTransfer(int32_t cls, int32_t page, std::span<int32_t> buffer, RecordIo direction,
                  const DbFileSlot& slot);
// A draft written through PAGWR that the holding did not take as it is was copied: its
// buffer goes back.
void returnCopiedDraft(const int32_t* words) noexcept;
// Every data page written before now reaches the file before a page that may name it. A
// failed write stops as PAGWR does, unless QUIET, where it answers false and the pages it
// could not write stay owed.
bool pagesBeforeNames(bool quiet = false);
// The held copies, gathered pages and pages to compose of UNIT from page FIRST on are
// dropped unwritten: the pages are given back (giveBackDataPages).
void giveBackHeldPages(int32_t unit, int32_t first);

// What a check of the held pages covers beyond the bookkeeping (checkHeldPages).
enum class HeldCheck {
  ThisPage,     // a move of one page: what costs nothing
  EveryPage,    // a move of the run: every page walked
  BeforeNames,  // page 1 or an index page about to be written: every page walked
};
// The invariants of the held pages (modeldb/heldpages.h), asserted in a build without
// NDEBUG; nothing in the others.
void checkHeldPages(HeldCheck check = HeldCheck::EveryPage);

}  // namespace kvr
