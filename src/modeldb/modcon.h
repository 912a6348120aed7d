// SPDX-License-Identifier: MIT
// The model constants MODCON, set by the reading road's start (USTRT2, through
// resetModelConstants). REAL words are held as their bits.
//
// MODCON, 57 words: 4; the count 47; the code-line words of the 47 characters
// " 0123456789-+=*/(),.ABCDEFGHIJKLMNOPQRSTUVWXYZ'" (words 3-49, so word 17 is the code of
// "*", the marker of deleted entity and attribute records); 0; 1 (words per attribute
// value); 1.0e6; 32767.0 (the longest line the line length query reports); 6; 6; 9.0; 3.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/wordat.h"

namespace kvr {

template <int32_t N>
struct ConstantWords {
  static constexpr int32_t kWords = N;
  std::array<int32_t, N> words{};

  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
  float real(int32_t k) const {
    return std::bit_cast<float>(words[static_cast<std::size_t>(k - 1)]);
  }
  void setReal(int32_t k, float value) { word(k) = std::bit_cast<int32_t>(value); }
};

inline constexpr int32_t kModCharacters = 47;
inline constexpr int32_t kModFirstCode = 3;       // words 3-49: the 47 character codes
inline constexpr int32_t kModDeletedMarker = 17;  // the code of "*"
inline constexpr int32_t kModWordsPerValue = 51;
inline constexpr int32_t kModLongestLine = 53;

// MODCON, read-only: the model database writes the block through its object
// (modeldb/own/modcon.h).
extern const ConstantWords<57>& MODCON;

// The reading road's start words of the model database (USTRT2 runs it after MDLCON):
// MODCON; the analysis-program word of MODCNT (38); the BINSET name of GEOSTA
// (words 17 and 18) blank; and IDPACK: the packing modulus from the setting Pre7005
// (1000 when it begins with "T" or "t", else 10000) and the id limit 100000000.
void resetModelConstants();

}  // namespace kvr
