// SPDX-License-Identifier: MIT
// SYMTAB: the symbol set being loaded, packed or unpacked. A symbol set tells how results
// values are marked: 18 entries, each a marker shape with a state, a range test, a colour,
// a size mode and a description, and the results attribute the set belongs to. Entries 1
// to 8 are the built-in shapes (PLUS, ASTERISK, CROSS, SQUARE, DIAMOND, FLAG, TRIANGLE,
// MINUS), entries 9 to 18 the user shapes 1 to 10, named in the table.
//
// Range-test (operator) codes: units digit the lower test (1 >, 2 >=, 3 ABS>, 4 ABS>=),
// tens digit the conjunction (1 AND, 2 OR), hundreds digit the upper test (1 <, 2 <=,
// 3 ABS<, 4 ABS<=); 0 none, 901 =, 902 #, 908 default, 909 all values. A lower test
// compares with value A, an upper test with value B.
//
// The block and its reset; its packed form and listing are symlst.h, the loader of a
// model's sets (DIPSY) symtab.h above both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvr {

struct SymbolEntry {
  static constexpr int32_t kDescriptionCodes = 20;

  int32_t state = 0;     // 1 on, 0 off
  int32_t code = 0;      // range-test code
  int32_t valueA = 0;    // REAL words, moved bit for bit
  int32_t valueB = 0;
  int32_t colour = 0;    // 1 white .. 7 violet, 0 modulate
  int32_t sizeMode = 0;  // 0 fixed, 1 scaled, 2 absolute maximum
  std::array<int32_t, kDescriptionCodes> description{};  // a code line

  bool operator==(const SymbolEntry&) const = default;
};

struct SymTab {
  static constexpr int32_t kEntries = 18;
  static constexpr int32_t kBuiltInShapes = 8;
  static constexpr int32_t kUserShapes = 10;
  static constexpr int32_t kNameCodes = 8;

  std::array<SymbolEntry, kEntries> entries{};
  std::array<int32_t, kUserShapes * kNameCodes> userShapeNames{};  // name j at 8j-7..8j
  int32_t userShapeCount = 0;
  std::array<int32_t, kNameCodes> attribute{};  // associated results attribute name
  std::array<int32_t, kEntries> order{};        // recently-used order, most recent first
  int32_t headerWord = 0;                       // packed as the description flag

  // Entry F (1..18), place K (1..18) of the order, code J (1..80) of the user shape names.
  SymbolEntry& entry(int32_t f) { return entries[static_cast<std::size_t>(f - 1)]; }
  int32_t& orderAt(int32_t k) { return order[static_cast<std::size_t>(k - 1)]; }
  int32_t& nameCode(int32_t j) { return userShapeNames[static_cast<std::size_t>(j - 1)]; }

  bool operator==(const SymTab&) const = default;
};

// SYMTAB is the writing road's own (dbinterface/own/symset.h).

// Resets SYMTAB: entries off with code 0, values 0.0, colour 0, blank descriptions, size
// mode 2 for entries 1-8 and 0 for 9-18; no user shapes (blank names); a blank attribute
// name; the order 1..18; the header word 0. MODE 1 then switches entry 7 on with code 909.
void SYMINI(int32_t mode);

}  // namespace kvr
