// SPDX-License-Identifier: MIT
#include "runtime/chrset.h"

#include <string>

#include "runtime/codtxt.h"
#include "runtime/own/chrset.h"

namespace kvr {
namespace {

// The code of a one-character literal given with its terminator.
int32_t codeOfLiteral(const char* literal) {
  // The literal is copied so FText gets a writable buffer; its "*." terminator ends the text for
  // TXTCOD, so only the character before it is coded.
  std::string s(literal);
  std::array<int32_t, 1> code{};
  int32_t last = 0;
  TXTCOD(FText(s.data(), static_cast<int32_t>(s.size())), 1, code, last);
  return code[0];
}

}  // namespace

void CHRSET() {
  std::string digits = "0123456789*.";
  // TXTCOD stops at the "*.", so exactly ten codes, for "0" to "9", fill digitCodes.
  std::array<int32_t, 10> digitCodes{};
  int32_t last = 0;
  TXTCOD(FText(digits.data(), static_cast<int32_t>(digits.size())), 1, digitCodes, last);
  for (int32_t k = 1; k <= 10; ++k) gLexCod.word(k) = digitCodes[static_cast<size_t>(k - 1)];

  std::string table = "()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ*.";
  // The text before "*." has 51 characters, one for each CHRTAB word; a longer text would be cut
  // at the table's end.
  TXTCOD(FText(table.data(), static_cast<int32_t>(table.size())), 1, gChrTab.words, last);

  // CHRTAB holds no blank, lowercase letters or the characters below, so they are coded one at a
  // time from literals.
  gLexCod.word(11) = codeOfLiteral(" *.");
  gLexCod.word(12) = codeOfLiteral("-*.");
  gLexCod.word(13) = codeOfLiteral(".*.");
  gLexCod.word(14) = codeOfLiteral("E*.");
  gLexCod.word(15) = codeOfLiteral("e*.");

  // "/", "+", ";", ":", ",", "=", "*" come from CHRTAB.
  constexpr int32_t kFromChrtab[] = {8, 4, 20, 19, 5, 22, 3};
  // The indices pick CHRTAB positions: "(" is 1, so "*" is 3, "+" 4, "," 5, "/" 8, ":" 19, ";" 20
  // and "=" 22.
  for (int32_t k = 1; k <= 7; ++k) gLexSpc.word(k) = gChrTab.word(kFromChrtab[k - 1]);
  gLexSpc.word(8) = codeOfLiteral("!*.");
  gLexSpc.word(9) = codeOfLiteral("$*.");
  gLexSpc.word(10) = gChrTab.word(24);  // "?"
  gLexSpc.word(11) = gChrTab.word(25);  // "@"
  gLexSpc.word(12) = codeOfLiteral("#*.");
  // The escaped double quote becomes the one character before the terminator.
  gLexSpc.word(13) = codeOfLiteral("\"*.");
  gLexSpc.word(14) = codeOfLiteral("'*.");
}

}  // namespace kvr
