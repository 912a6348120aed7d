// SPDX-License-Identifier: MIT
// The character-set tables that both roads set up at start, each an array of code-line
// words read by the number conversions and the command lexer:
//  - LEXCOD (16 words, 1-15 set): the codes of "0" to "9", then the blank, "-", ".",
//    "E" and "e"; word 11 is the blank code;
//  - CHRTAB (51 words): word k is the code of the k-th character of
//    "()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ" ("*" word 3, "0" word 9,
//    the k-th capital letter word 25 + k);
//  - LEXSPC (14 words): the codes of / + ; : , = * ! $ ? @ # " and the apostrophe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/owned.h"
#include "platform/wordat.h"

namespace kvr {

template <int32_t N>
struct CodeTable {
  std::array<int32_t, N> words{};
  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
};

// What the other floors read of a character table: its words, each as its value.
template <int32_t N> struct CodeTableReads : BlockReads<CodeTable<N>, Floor::Runtime> {
  Seen<int32_t, Floor::Runtime> word(int32_t k) const { return this->seen(this->block().word(k)); }
};

// The blocks, and LEXCOD, CHRTAB and LEXSPC, the names they are used by: writable in the
// runtime's code. Other floors read CHRTAB and LEXSPC word by word; LEXCOD is the
// runtime's own.
template <> struct SeenOutside<CodeTable<51>, Floor::Runtime> : CodeTableReads<51> {};
template <> struct SeenOutside<CodeTable<14>, Floor::Runtime> : CodeTableReads<14> {};
static constexpr UsualName<CodeTable<16>, Floor::Runtime> LEXCOD =
    usualName<CodeTable<16>, Floor::Runtime>();
static constexpr UsualName<CodeTable<51>, Floor::Runtime> CHRTAB =
    usualName<CodeTable<51>, Floor::Runtime>();
static constexpr UsualName<CodeTable<14>, Floor::Runtime> LEXSPC =
    usualName<CodeTable<14>, Floor::Runtime>();

// Fills LEXCOD, CHRTAB and LEXSPC.
void CHRSET();

}  // namespace kvr
