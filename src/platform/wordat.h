// SPDX-License-Identifier: MIT
// Word K of a block, counted from 1 as the blocks number their words. One policy for every
// block: a position outside 1..N is a fault of the caller, which an assertion catches in
// builds without NDEBUG (the sanitizer build among them); no block keeps a spare word
// that quietly takes a write out of range.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kvr {

template <class Words>
constexpr decltype(auto) wordOfBlock(Words& words, int32_t k) {
  assert(k >= 1 && static_cast<std::size_t>(k) <= std::size(words));
  return words[static_cast<std::size_t>(k - 1)];
}

}  // namespace kvr
