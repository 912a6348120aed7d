// SPDX-License-Identifier: MIT
// DIETAB's texts by code (the table is dbinterface/dietab.h). Codes without a row (below
// 11, the gaps, 300 and above) have a blank text. Each text is at most 50 characters;
// DITEXT pads it with blanks. Only the codes and texts are compiled into the library:
// the names are the host's (kvr7dbio.h).
#include "dbinterface/dietab.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "dbinterface/dimsg.h"

namespace kvr {
namespace {

constexpr std::size_t kFilledRows = 172;
static_assert(std::size(kDietabRows) == kFilledRows);

constexpr bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr bool rowsFit() {
  int32_t previous = 0;
  for (std::size_t r = 0; r < std::size(kDietabRows); ++r) {
    const DietabRow& row = kDietabRows[r];
    if (row.code <= previous || row.code > kDiMaxCode || row.text.empty() ||
        row.text.size() > kDiTextLength || row.name.empty() || row.name.front() == '_') {
      return false;
    }
    for (char c : row.name) {
      if (!isNameCharacter(c)) return false;
    }
    for (std::size_t other = 0; other < r; ++other) {
      if (kDietabRows[other].name == row.name) return false;
    }
    previous = row.code;
  }
  return true;
}
static_assert(rowsFit(), "codes ascending within 1..299, texts of 1 to 50 characters, "
                         "names of capitals, digits and '_', each once");

// The text of each code, empty for none: built from the table when compiled, so the
// names stay out of the library.
constexpr std::array<std::string_view, kDiMaxCode + 1> kTextOfCode = [] {
  std::array<std::string_view, kDiMaxCode + 1> texts{};
  for (const DietabRow& row : kDietabRows) texts[static_cast<std::size_t>(row.code)] = row.text;
  return texts;
}();

}  // namespace

std::string_view dietabText(int32_t code) {
  if (code < 1 || code > kDiMaxCode) return {};
  return kTextOfCode[static_cast<std::size_t>(code)];
}

}  // namespace kvr
