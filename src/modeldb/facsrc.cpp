// SPDX-License-Identifier: MIT
// FACSRC: the chained list store of named array 17 and its reading cursor.
#include "modeldb/facsrc.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <vector>

#include "modeldb/arrreg.h"
#include "modeldb/own/reghed.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"

namespace kvr {
namespace {

constexpr int32_t kIntegers = -1;
constexpr int32_t kFailed = 1;

// The reading cursor: the list started, the current block, its entry count, the entries
// of it read so far, and the entries read since the start.
struct ListCursor {
  int32_t start = 0;
  int32_t block = 0;
  int32_t entries = 0;
  int32_t offset = 0;
  int32_t consumed = 0;
};

ListCursor gCursor;

// Word access to array 17 that never asks the store for a word it does not hold.
bool listWord(int32_t position, int32_t& value) {
  if (!recordHeld(kArrListStore, position)) return false;
  int32_t stat = 0;
  ARRIO(RecordIo::Read, kArrListStore, position, 1, kIntegers, std::span<int32_t>(&value, 1), {}, stat);
  return true;
}

bool putListWord(int32_t position, int32_t value) {
  if (!recordHeld(kArrListStore, position)) return false;
  int32_t stat = 0;
  ARRIO(RecordIo::Write, kArrListStore, position, 1, kIntegers, std::span<int32_t>(&value, 1), {}, stat);
  return true;
}

// A block of a ring: its position, the next block, the header's sign, the position of
// its first entry and its entry count.
struct Block {
  int32_t at = 0;
  int32_t next = 0;
  bool single = true;
  int32_t firstEntry = 0;
  int32_t entries = 0;
  int32_t words() const { return single ? 2 : 2 + entries; }
};

// The block at AT; false when the store does not hold its header and count.
bool readBlock(int32_t at, Block& b) {
  int32_t header = 0;
  if (!listWord(at, header)) return false;
  b.at = at;
  b.next = absWord(header);
  b.single = header > 0;
  if (b.single) {
    b.firstEntry = at + 1;
    b.entries = 1;
    return recordHeld(kArrListStore, b.firstEntry);
  }
  int32_t k = 0;
  if (at == std::numeric_limits<int32_t>::max() || !listWord(at + 1, k)) return false;
  b.firstEntry = at + 2;
  b.entries = std::max(k, 0);
  return true;
}

// The words a walk may visit: as many as array 17 holds. A ring that has not come back
// by then is damaged.
int64_t walkBudget() { return gRegHed.ARRLEN(kArrListStore); }

// Calls VISIT(block) for every block of the ring at START, first block first; false when
// a block cannot be read or the ring does not come back within the budget.
template <typename Visit>
bool walkRing(int32_t start, Visit visit) {
  int64_t budget = walkBudget();
  int32_t at = start;
  do {
    Block b;
    if (!readBlock(at, b)) return false;
    budget -= b.words();
    if (budget < 0) return false;
    if (!visit(b)) return true;
    at = b.next;
  } while (at != start);
  return true;
}

// Allocates a block of the COUNT entries of VALUES at the end of array 17, its header
// pointing to NEXT (its own position when NEXT is 0); answers its position.
int32_t newBlock(int32_t count, std::span<const int32_t> values, int32_t next) {
  const int32_t words = count == 1 ? 2 : count + 2;
  int32_t at = 0;
  int32_t stat = 0;
  ARRALC(kArrListStore, words, at, stat);
  const int32_t target = next == 0 ? at : next;
  std::vector<int32_t> block;
  block.reserve(static_cast<size_t>(words));
  if (count == 1) {
    block = {target, values[0]};
  } else {
    block = {-target, count};
    block.insert(block.end(), values.begin(), values.begin() + count);
  }
  ARRIO(RecordIo::Write, kArrListStore, at, words, kIntegers, block, {}, stat);
  return at;
}

void listStart(int32_t position, int32_t& countOut, int32_t& status) {
  Block b;
  if (!readBlock(position, b)) {
    status = kFailed;
    return;
  }
  gCursor = {position, position, b.entries, 0, 0};
  countOut = 0;
}

void listRead(int32_t count, std::span<int32_t> values, int32_t& countOut, int32_t& status) {
  if (gCursor.start == 0) {
    status = kFailed;
    return;
  }
  const ListCursor kept = gCursor;
  const int32_t wanted = std::clamp<int32_t>(count, 0, static_cast<int32_t>(values.size()));
  int64_t budget = walkBudget();
  Block b;
  if (!readBlock(gCursor.block, b)) {
    status = kFailed;
    return;
  }
  int32_t n = 0;
  while (n < wanted) {
    if (gCursor.offset >= gCursor.entries) {
      // The current block is read: on to the next, unless the ring is back at its start.
      budget -= b.words();
      if (b.next == gCursor.start) {
        countOut = -1;
        return;
      }
      if (budget < 0 || !readBlock(b.next, b)) {
        gCursor = kept;
        status = kFailed;
        return;
      }
      gCursor.block = b.at;
      gCursor.entries = b.entries;
      gCursor.offset = 0;
      continue;
    }
    int32_t entry = 0;
    if (!listWord(b.firstEntry + gCursor.offset, entry)) {
      gCursor = kept;
      status = kFailed;
      return;
    }
    values[static_cast<size_t>(n++)] = entry;
    ++gCursor.offset;
    ++gCursor.consumed;
  }
  const auto end = std::remove(values.begin(), values.begin() + n, 0);
  countOut = static_cast<int32_t>(end - values.begin());
}

void listWrite(int32_t& position, int32_t count, std::span<const int32_t> values, int32_t& status) {
  if (count < 0 || count > static_cast<int32_t>(values.size())) {
    status = kFailed;
    return;
  }
  if (position <= 0) {
    position = newBlock(count, values, 0);
    return;
  }
  Block last;
  if (!walkRing(position, [&](const Block& b) {
        last = b;
        return true;
      })) {
    status = kFailed;
    return;
  }
  int32_t header = 0;
  listWord(last.at, header);
  const int32_t at = newBlock(count, values, position);
  putListWord(last.at, header > 0 ? at : -at);
}

void listRemove(int32_t position, int32_t count, std::span<const int32_t> values, int32_t& status) {
  if (position < 1 || count < 1) {
    status = kFailed;
    return;
  }
  const std::unordered_set<int32_t> gone(
      values.begin(), values.begin() + std::min<size_t>(static_cast<size_t>(count), values.size()));
  std::vector<int32_t> cleared;
  const bool whole = walkRing(position, [&](const Block& b) {
    for (int32_t k = 0; k < b.entries; ++k) {
      int32_t entry = 0;
      if (!listWord(b.firstEntry + k, entry)) return false;
      if (entry != 0 && gone.contains(entry)) cleared.push_back(b.firstEntry + k);
    }
    return true;
  });
  // A ring that cannot be walked to its end is left as it was.
  if (!whole) {
    status = kFailed;
    return;
  }
  for (const int32_t at : cleared) putListWord(at, 0);
}

void listReread(int32_t count, std::span<int32_t> values, int32_t& countOut, int32_t& status) {
  Block b;
  if (gCursor.start == 0 || !readBlock(gCursor.block, b)) {
    status = kFailed;
    return;
  }
  const int32_t n =
      std::clamp<int32_t>(std::min(count, gCursor.offset), 0, static_cast<int32_t>(values.size()));
  for (int32_t k = 0; k < n; ++k) {
    int32_t entry = 0;
    if (!listWord(b.firstEntry + gCursor.offset - n + k, entry)) {
      status = kFailed;
      return;
    }
    values[static_cast<size_t>(k)] = entry;
  }
  countOut = n;
}

}  // namespace

void FACSRC(int32_t operation, int32_t& position, int32_t count, std::span<int32_t> values,
            int32_t& countOut, int32_t& status) {
  status = 0;
  switch (operation) {
    case kListStart:
      listStart(position, countOut, status);
      break;
    case kListRead:
      listRead(count, values, countOut, status);
      break;
    case kListWrite:
      listWrite(position, count, values, status);
      break;
    case kListRemove:
      listRemove(position, count, values, status);
      break;
    case kListReread:
      listReread(count, values, countOut, status);
      break;
    default:
      status = kFailed;
      break;
  }
}

void resetListCursor() { gCursor = {}; }

}  // namespace kvr
