// SPDX-License-Identifier: MIT
#include "modeldb/own/dblevl.h"
#include "modeldb/recwords.h"

#include "modeldb/dblevl.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

constexpr int32_t kTextCodes = 8;

bool inside(std::span<const int32_t> buffer, int64_t k) {
  return k >= 1 && k <= static_cast<int64_t>(buffer.size());
}

void setWord(std::span<int32_t> buffer, int64_t k, int32_t value) {
  if (inside(buffer, k)) buffer[static_cast<size_t>(k - 1)] = value;
}

// The stored number plus OFFSET, wrapping as the 32-bit words of the system do.
int32_t offsetNumber(int32_t stored, int32_t offset) {
  if (gDbLevl.numberingMode == kStoredNumbering) return stored;
  // The sum is taken in unsigned arithmetic, so it wraps instead of overflowing a signed int: a
  // stored 2147483647 plus an offset of 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(stored) + static_cast<uint32_t>(offset));
}

}  // namespace

int32_t RECW0(std::span<const int32_t> buffer, int32_t q) { return recordWord(buffer, q); }
int32_t RECW1(std::span<const int32_t> buffer, int32_t q) {
  // Q is widened to 64 bits before the add, so a Q near the int32_t maximum gives an index past
  // the buffer, which reads as 0 instead of overflowing.
  return recordWord(buffer, int64_t{q} + 1);
}
int32_t RECW2(std::span<const int32_t> buffer, int32_t q) {
  return recordWord(buffer, int64_t{q} + 2);
}
int32_t RECW3(std::span<const int32_t> buffer, int32_t q) {
  return recordWord(buffer, int64_t{q} + 3);
}
int32_t RECW4(std::span<const int32_t> buffer, int32_t q) {
  return recordWord(buffer, int64_t{q} + 4);
}

int32_t RECELM(std::span<const int32_t> buffer, int32_t q) {
  return offsetNumber(RECW1(buffer, q), gDbLevl.elementOffset);
}

int32_t RECNOD(std::span<const int32_t> buffer, int32_t q) {
  return offsetNumber(RECW2(buffer, q), gDbLevl.nodeOffset);
}

void RECTXT(std::span<int32_t> buffer, int32_t q, int32_t a, int32_t b,
            std::span<const int32_t> text) {
  setWord(buffer, q, a);
  setWord(buffer, int64_t{q} + 1, b);
  for (int32_t k = 1; k <= kTextCodes; ++k) {
    // A TEXT shorter than 8 codes is padded with blank codes, and codes past the eighth are
    // ignored, so a call always writes Q + 2 to Q + 9.
    const int32_t code =
        k <= static_cast<int32_t>(text.size()) ? text[static_cast<size_t>(k - 1)] : kBlankCode;
    setWord(buffer, int64_t{q} + 1 + k, code);
  }
}

void RECPK5(std::span<int32_t> buffer, int32_t q, int32_t a, int32_t b, int32_t c, int32_t d,
            int32_t e) {
  // The array holds the words in their stored order: E at Q, A at Q + 1, B at Q + 2, D at Q + 3, C
  // at Q + 4.
  const int32_t order[] = {e, a, b, d, c};
  for (int32_t k = 0; k < 5; ++k) setWord(buffer, int64_t{q} + k, order[k]);
}

}  // namespace kvr
