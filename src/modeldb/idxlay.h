// SPDX-License-Identifier: MIT
// IDXLAY: the layout of a database's index file, set at start-up: the record lengths of
// the control-record classes 101-107 (words 73-79), their entries per page and name
// words, the lengths of the two lists of class 104, and, in its first words, the
// high-water marks of the page layer's scratch files. Words 1..82, addressed by number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/wordat.h"

namespace kvr {

struct IdxLay {
  static constexpr int32_t kWords = 82;
  std::array<int32_t, kWords> words{};

  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  const int32_t& recordLength(int32_t cls) const { return word(73 + cls - 101); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
  // The record length of control-record class 101..107.
  int32_t& recordLength(int32_t cls) { return word(73 + cls - 101); }
};

// The index-file layout words 39-82 put into their start state (DIINI runs it with
// SETDEF, dbopen.h); words 73-79 are the record lengths of classes 101-107.
void resetIndexLayout();

}  // namespace kvr
