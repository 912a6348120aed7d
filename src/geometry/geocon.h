// SPDX-License-Identifier: MIT
// GEOCON: the geometric constants of the kernel, 10 words, set by the reading road's
// start (USTRT2, through resetGeometryConstants) and zero until then: pi (the REAL with the
// bits 0x40490FDC), degrees to radians 0.01745329, 0.001, 0.001, 1.0e-5, 1.0e-7, the
// integer 10, 15.0, 165.0, the integer 12. REAL words are held as their bits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/wordat.h"

namespace kvr {

struct GeoCon {
  static constexpr int32_t kWords = 10;
  std::array<int32_t, kWords> words{};

  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  float real(int32_t k) const { return std::bit_cast<float>(word(k)); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
  void setReal(int32_t k, float value) { word(k) = std::bit_cast<int32_t>(value); }
};

// GEOCON, read-only: the geometry writes the block through its object
// (geometry/own/geocon.h); the reading road's queries read its REALs.
extern const GeoCon& GEOCON;

// Puts the ten words of GEOCON into their start state.
void resetGeometryConstants();

}  // namespace kvr
