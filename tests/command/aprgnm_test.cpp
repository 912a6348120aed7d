// SPDX-License-Identifier: MIT
#include "command/aprgnm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "runtime/codtxt.h"

namespace kvr {
namespace {

// APRGNM of CODE from position 5 of a 20-position line of "."; the line's positions 5..12
// as characters.
struct Named {
  // Every output starts at -9, so a case whose expected value differs from -9 shows that APRGNM
  // set that output.
  std::string written;
  int32_t last = -9;
  int32_t codeA = -9;
  int32_t codeB = -9;
  bool fourUntouched = false;
};
Named named(int32_t code) {
  // The line is filled with the code of '.' so that positions APRGNM leaves alone read back as
  // '.'. A space in the result is therefore a blank that APRGNM wrote.
  std::array<int32_t, 20> line;
  line.fill(codeOf('.'));
  Named n;
  APRGNM(code, 5, line, n.last, n.codeA, n.codeB);
  // APRGNM counts positions from 1, so positions 5..12 are array indexes 4..11.
  for (int32_t k = 5; k <= 12; ++k) n.written.push_back(charOf(line[static_cast<size_t>(k - 1)]));
  // Index 3 is position 4, just before the start position. This checks that nothing is written
  // ahead of where writing begins.
  n.fourUntouched = line[3] == codeOf('.');
  return n;
}

// LAST is the last position written. "SELVO" is 5 characters from position 5, giving 9; "PROG04"
// is 6 characters, giving 10. Both returned codes are the row's magnitude.
TEST(Aprgnm, WritesTheRowsNameAndCodes) {
  struct Case {
    int32_t code;
    std::string written;
    int32_t last, codeA, codeB;
  };
  // -27 and -1 behave like 27 and 1. Codes 36..38 write one blank and leave LAST at 5. Codes 0,
  // 53, -53 and INT32_MIN write nothing, leave LAST at 5 and return both codes as 0.
  const Case cases[] = {
      {-27, "SELVO...", 9, 27, 27},  {27, "SELVO...", 9, 27, 27},  {21, "KAVRO+..", 10, 21, 21},
      {4, "PROG04..", 10, 4, 4},     {-1, "PROG01..", 10, 1, 1},   {52, "PROG52..", 10, 52, 52},
      {29, "PROG29..", 10, 29, 29},  {37, " .......", 5, 0, 0},    {36, " .......", 5, 0, 0},
      {38, " .......", 5, 0, 0},     {53, "........", 5, 0, 0},    {0, "........", 5, 0, 0},
      {-53, "........", 5, 0, 0},    {INT32_MIN, "........", 5, 0, 0},
  };
  for (const Case& c : cases) {
    const Named n = named(c.code);
    EXPECT_EQ(n.written, c.written) << c.code;
    EXPECT_EQ(n.last, c.last) << c.code;
    EXPECT_EQ(n.codeA, c.codeA) << c.code;
    EXPECT_EQ(n.codeB, c.codeB) << c.code;
    EXPECT_TRUE(n.fourUntouched) << c.code;
  }
}

// Checks each code from 1 to kProgramCodes. Codes 21 and 27 have their own names and 36..38 are
// blank, so those are skipped.
TEST(Aprgnm, EveryOtherRowIsANeutralNameOfAtMostEightCharacters) {
  for (int32_t code = 1; code <= kProgramCodes; ++code) {
    const std::string name(programName(code));
    if (code == 21 || code == 27 || (code >= 36 && code <= 38)) continue;
    // The number is padded to two digits, so code 4 gives "PROG04" and code 52 gives "PROG52".
    EXPECT_EQ(name, "PROG" + std::string(code < 10 ? "0" : "") + std::to_string(code));
  }
  // Codes outside 1..52 have an empty name.
  EXPECT_EQ(programName(0), "");
  EXPECT_EQ(programName(53), "");
}

// The 3-position line leaves only positions 2 and 3 from the start at 2. The name for 27 is
// therefore cut to "SE", and LAST stops at the line's end, 3.
TEST(Aprgnm, TheNameIsCutWhereTheLineEnds) {
  std::array<int32_t, 3> line;
  line.fill(kBlankCode);
  int32_t last = 0, a = 0, b = 0;
  APRGNM(27, 2, line, last, a, b);
  EXPECT_EQ(charOf(line[1]), 'S');
  EXPECT_EQ(charOf(line[2]), 'E');
  EXPECT_EQ(last, 3);
  EXPECT_EQ(a, 27);
}

// With 13 fields per word, the four words hold fields 1..52. The sign of a word is ignored, so
// -12289 reads like 12289. Since 12289 is 3*4096 + 1, field 1 is 1, field 2 is 0, and field 13
// takes all bits from bit 12 up, which is 3. Field 13 of INT32_MIN reads 2^31 shifted right by 12,
// that is 524288. Fields 0, -1 and 53 lie outside 1..52 and read 0.
TEST(Pkbits, ReadsBitsAndTheLastFieldOfThirteen) {
  struct Case {
    std::array<int32_t, 4> words;
    int32_t field;
    int32_t value;
  };
  const Case cases[] = {
      {{12289, 0, 0, 0}, 1, 1},          {{12289, 0, 0, 0}, 2, 0},
      {{12289, 0, 0, 0}, 13, 3},         {{-12289, 0, 0, 0}, 1, 1},
      {{-12289, 0, 0, 0}, 2, 0},         {{-12289, 0, 0, 0}, 13, 3},
      {{0, 1, 0, 0}, 14, 1},             {{0, 1, 0, 0}, 15, 0},
      {{0, 0, 0, 8191}, 52, 1},          {{0, 0, 0, 8191}, 47, 1},
      {{INT32_MIN, 0, 0, 0}, 13, 524288}, {{8191, 8191, 8191, 8191}, 53, 0},
      {{8191, 0, 0, 0}, 0, 0},           {{8191, 0, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -9;
    PKBITS(c.words, c.field, value, 13);
    EXPECT_EQ(value, c.value) << c.words[0] << " field " << c.field;
  }
  // The lower 31 bits of 2^31 are all zero, so fields 1..12 of INT32_MIN read 0.
  for (int32_t field = 1; field <= 12; ++field) {
    int32_t value = -9;
    PKBITS(std::array<int32_t, 4>{INT32_MIN, 0, 0, 0}, field, value, 13);
    EXPECT_EQ(value, 0) << field;
  }
}

// With 3 fields, 5 gives 1, 0 and then 5 >> 2 = 1. With one field, that field is the whole
// magnitude. A field count of 0, 33 or -1 reads 0; the cases accept only counts from 1 to 32.
TEST(Pkbits, OtherFieldCountsPerWord) {
  struct Case {
    int32_t word;
    int32_t field;
    int32_t fields;
    int32_t value;
  };
  const Case cases[] = {
      {5, 1, 3, 1},          {5, 2, 3, 0},          {5, 3, 3, 1},  // 5 >> 2
      {-7, 1, 1, 7},         {INT32_MIN, 1, 1, INT32_MAX},         // held at the largest word
      {INT32_MIN, 32, 32, 1}, {INT32_MAX, 31, 32, 1},
      {5, 1, 0, 0},          {5, 1, 33, 0},         {5, 1, -1, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -9;
    PKBITS(std::array<int32_t, 1>{c.word}, c.field, value, c.fields);
    EXPECT_EQ(value, c.value) << c.word << " field " << c.field << " of " << c.fields;
  }
}

}  // namespace
}  // namespace kvr
