// SPDX-License-Identifier: MIT
// The database file slots of the page layer: per file its unit, page size, page count
// and free-page chain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvr {

// One database file slot: six words.
struct DbFileSlot {
  int32_t unit = 0;      // 1: unit of the file (negative: a pseudo-unit on scratch files)
  int32_t pageSize = 0;  // 2: page size in words
  int32_t word3 = 0;     // 3, 4: not read by the page layer
  int32_t word4 = 0;
  int32_t nextPage = 0;  // 5: first page never used (page count + 1)
  int32_t freeHead = 0;  // 6: first page of the free-page chain, 0 when empty
  // True when a page was handed out since words 5 and 6 were last read from or written
  // to the file's page 1: the close writes them, so that a reopening hands out no page twice.
  bool headerBehind = false;
  // True when a page was written since the file was last forced to the disk.
  bool unsynced = false;
};

// The two database file slots, 1 the index file, 2 the data file: the page layer alone
// writes them, and puts them into their start state (SETDEF); the data file opens with
// records of its slot's page size (FOUVRE).
struct DbFileSlots {
  std::array<DbFileSlot, 2> slots{};

  const DbFileSlot& slot(int32_t k) const { return slots[static_cast<size_t>(k - 1)]; }
  DbFileSlot& slot(int32_t k) { return slots[static_cast<size_t>(k - 1)]; }
};

// DBFILES, read-only: the model database writes the block through its object
// (modeldb/own/dbfiles.h).
extern const DbFileSlots& DBFILES;

}  // namespace kvr
