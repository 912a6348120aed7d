// SPDX-License-Identifier: MIT
#include "dbinterface/eltacc.h"

#include <cstddef>

#include "modeldb/dblevl.h"
#include "modeldb/elttab.h"
#include "runtime/machcn.h"

namespace kvr {
namespace {

// K counts from 1, so word K is buffer[K - 1]. Any K below 1 or past the end reads 0 instead of
// touching memory: in a 10-word buffer, K 11 reads 0.
int32_t wordAt(std::span<const int32_t> buffer, int64_t k) {
  if (k < 1 || k > static_cast<int64_t>(buffer.size())) return 0;
  return buffer[static_cast<std::size_t>(k - 1)];
}

// A write outside the buffer is dropped without notice, so the caller cannot tell whether it
// landed.
void putWord(std::span<int32_t> buffer, int64_t k, int32_t v) {
  if (k < 1 || k > static_cast<int64_t>(buffer.size())) return;
  buffer[static_cast<std::size_t>(k - 1)] = v;
}

bool longLayout() { return DBLEVL.recordLayout == kLongEntryLayout; }
int64_t realWords() { return MACHCN.word(kMachWordsPerReal); }
bool offsetsApply() { return DBLEVL.numberingMode != kStoredNumbering; }

// The node offset is added to every value, 0 and negatives included. Element keys get theirs only
// when positive, so 0 and negative keys keep their meaning.
int32_t plusNodeOffset(int32_t v) { return offsetsApply() ? v + DBLEVL.nodeOffset : v; }
int32_t plusElementOffset(int32_t key) {
  return offsetsApply() && key > 0 ? key + DBLEVL.elementOffset : key;
}

// Word of node K's id in an element entry (its sequence number follows it).
int64_t entryNodeWord(int32_t q, int32_t k) {
  // Each node in an entry takes its id plus its sequence word (2 words). The long layout adds
  // three coordinates of w words each. With q 1 and k 1 in the short layout, the id is word 8.
  const int64_t per = longLayout() ? 3 * realWords() + 2 : 2;
  return int64_t{q} + int64_t{k} * per + 5;
}

// Words of one edge-record node.
int64_t edgeNodeWords() { return longLayout() ? 3 * realWords() + 1 : 1; }

}  // namespace

// The stride of 2 here is the short layout's, so this matches NODSEQ only there. With q 1 and k 1
// it writes word 9, the word after node 1's id.
void SEQPUT(std::span<int32_t> buffer, int32_t q, int32_t k, int32_t s) {
  putWord(buffer, int64_t{q} + 2 * int64_t{k} + 6, s);
}

// S is read from index 0, so S[0] goes to node 1. Values below 1 or above MOST leave the word
// unchanged.
void SEQPUTS(std::span<int32_t> buffer, int32_t q, std::span<const int32_t> s, int64_t most) {
  for (std::size_t k = 0; k < s.size(); ++k) {
    const int32_t v = s[k];
    if (v < 1 || v > most) continue;
    putWord(buffer, int64_t{q} + 2 * static_cast<int64_t>(k + 1) + 6, v);
  }
}

bool sequencesReadAsPut() { return !longLayout() && !offsetsApply(); }

int32_t NODSEQ(std::span<const int32_t> buffer, int32_t q, int32_t k) {
  return plusNodeOffset(wordAt(buffer, entryNodeWord(q, k) + 1));
}

// Stops at N or at OUT's size, whichever comes first.
void ENNODS(std::span<const int32_t> buffer, int32_t q, int32_t n, std::span<int32_t> out) {
  for (int32_t k = 1; k <= n && static_cast<std::size_t>(k) <= out.size(); ++k) {
    out[static_cast<std::size_t>(k - 1)] = NODSEQ(buffer, q, k);
  }
}

// These are the raw ids, with no offset added.
void ELNODS(std::span<const int32_t> buffer, int32_t q, int32_t n, std::span<int32_t> out) {
  for (int32_t k = 1; k <= n && static_cast<std::size_t>(k) <= out.size(); ++k) {
    out[static_cast<std::size_t>(k - 1)] = wordAt(buffer, entryNodeWord(q, k));
  }
}

int32_t ENTW4(std::span<const int32_t> buffer, int32_t q) { return wordAt(buffer, int64_t{q} + 4); }
int32_t ENTW2(std::span<const int32_t> buffer, int32_t q) { return wordAt(buffer, int64_t{q} + 2); }
int32_t EDGNN(std::span<const int32_t> buffer, int32_t q) { return wordAt(buffer, q); }
// EDGRLN and EDGW1 read the same word, Q + 1.
int32_t EDGRLN(std::span<const int32_t> buffer, int32_t q) { return wordAt(buffer, int64_t{q} + 1); }
int32_t EDGW1(std::span<const int32_t> buffer, int32_t q) { return wordAt(buffer, int64_t{q} + 1); }

// Node J starts at Q + 3 plus J - 1 strides. In the short layout node 1 is at Q + 3 and node 2 at
// Q + 4.
int32_t EDGNOD(std::span<const int32_t> buffer, int32_t q, int32_t j) {
  return plusNodeOffset(wordAt(buffer, int64_t{q} + (int64_t{j} - 1) * edgeNodeWords() + 3));
}

int32_t NODOFF(std::span<const int32_t> buffer, int32_t q, int32_t i) {
  const int64_t n = EDGNN(buffer, q);
  return plusElementOffset(wordAt(buffer, int64_t{q} + n * edgeNodeWords() + 2 + i));
}

// The count covers the three head words and the nodes: in the short layout, N 2 gives 5.
int32_t EDGLEN(int32_t n) {
  return static_cast<int32_t>(int64_t{n} * edgeNodeWords() + 3);
}

// Triple J takes words Q + 3J - 1 to Q + 3J + 1, so triple 1 is words Q + 2 to Q + 4.
int32_t TRIPG1(std::span<const int32_t> list, int32_t q, int32_t j) {
  return plusElementOffset(wordAt(list, int64_t{q} + 3 * int64_t{j} - 1));
}
int32_t TRIPGT(std::span<const int32_t> list, int32_t q, int32_t j) {
  return wordAt(list, int64_t{q} + 3 * int64_t{j});
}
int32_t TRIPG3(std::span<const int32_t> list, int32_t q, int32_t j) {
  return wordAt(list, int64_t{q} + 3 * int64_t{j} + 1);
}

void FACPUT(std::span<int32_t> buffer, int32_t p, int32_t f, int32_t v) {
  putWord(buffer, int64_t{p} + f - 1, static_cast<int32_t>(2 * int64_t{v}));
}

// Integer division truncates toward zero, and only a positive half gets the element offset.
int32_t FACNGB(std::span<const int32_t> buffer, int32_t p, int32_t f) {
  return plusElementOffset(wordAt(buffer, int64_t{p} + f - 1) / 2);
}

}  // namespace kvr
