// SPDX-License-Identifier: MIT
// What the held pages (modeldb/heldpages.cpp) give the pages above them, declared here for
// their code alone (modeldb/dbpage.cpp). The calls of the page layer run one way: the
// pages call the held pages, both call the raw transfer (modeldb/own/pageio.h), and none
// calls back up.
#pragma once

#include <cstdint>
#include <span>

#include "modeldb/dbfiles.h"
#include "modeldb/recordio.h"

namespace kvr {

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
