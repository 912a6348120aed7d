// SPDX-License-Identifier: MIT
#include "command/dumnam.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "command/ansrec.h"
#include "command/mnuctl.h"
#include "command/own/mnuctl.h"
#include "runtime/codtxt.h"
#include "runtime/gridmd.h"

namespace kvr {
namespace {

// Answers a command argument that asks for a placeholder object: DUMNAM looks it up by special
// kind 1-100, DUMOLD by object type. Each finds a Placeholder, and answer turns it into the
// ArgumentCheck in one of four ways. It refuses it, gives object number 1 when the token begins
// with the keyword, gives object number 1 with no comparison, or gives a fixed name as text. The
// keyword takes its grid vocabulary form when GRIDMD() is 1, and three kinds depend on whether
// answer 3 of the command chose a definition table.
constexpr int32_t kTokenChars = 20;  // the token is looked at as a text of 20 characters
constexpr int32_t kListValueCode = 1;
constexpr int32_t kTextValueCode = 0;
constexpr int32_t kPlainOperator = 1;

// What a placeholder answer is.
enum class Answer : int32_t {
  Refused,      // no placeholder: the token is refused
  Existing,     // the token must equal the keyword: object number 1
  FirstObject,  // object number 1 without a comparison (node or element 1)
  Name,         // the placeholder name
  ByAnswer3,    // refused when answer 3 chose a definition table, else 'POINT-OLD'
};

struct Placeholder {
  Answer answer;
  std::string_view text;  // the keyword or the name
  std::string_view grid;  // the keyword of the grid vocabulary, where it differs
};

constexpr Placeholder kRefused{Answer::Refused, {}, {}};
constexpr Placeholder kPointOld{Answer::Existing, "'POINT-OLD'", {}};
constexpr Placeholder kDummyPoint{Answer::Name, "DUMMYPNT", {}};

// With one keyword both vocabularies use it; with two, the first is the grid form, e.g. kind 14
// expects 'VERTEX-OLD' when GRIDMD() is 1 and 'NODE-OLD' otherwise.
constexpr Placeholder existing(std::string_view keyword) { return {Answer::Existing, keyword, {}}; }
constexpr Placeholder existing(std::string_view grid, std::string_view keyword) {
  return {Answer::Existing, keyword, grid};
}
constexpr Placeholder name(std::string_view text) { return {Answer::Name, text, {}}; }

// Special kinds 1 to 100.
constexpr std::array<Placeholder, 100> kSpecialKinds{{
    kPointOld,
    existing("'LINE-OLD'"),
    existing("'SURF-OLD'"),
    existing("'BODY-OLD'"),
    existing("'SET-OLD'"),
    existing("'SHAPE-OLD'"),
    existing("'TRNSF-OLD'"),
    kRefused,
    kRefused,
    existing("'CSYST-OLD'"),  // 10
    existing("'BOUND-OLD'", "'LOAD-OLD'"),
    existing("'CNSTR-OLD'"),
    existing("'PARAM-OLD'"),
    existing("'VERTEX-OLD'", "'NODE-OLD'"),
    existing("'CELL-OLD'", "'ELEM-OLD'"),
    existing("'MERGE-OLD'"),
    kRefused,
    kRefused,
    kRefused,
    existing("'RE-SET-OLD'"),  // 20
    kDummyPoint,
    name("DUMMYLIN"),
    name("DUMMYSRF"),
    name("DUMMYBOD"),
    name("DUMMYSET"),
    name("DUMMYSHP"),
    name("DUMMYTRN"),
    name("DUMMYMAT"),
    name("DUMMYPHY"),
    name("DUMMYCYS"),  // 30
    name("DUMMYLOD"),
    name("DUMMYCNS"),
    name("DUMMYPAR"),
    {Answer::FirstObject, {}, {}},
    {Answer::FirstObject, {}, {}},
    name("DUMMYMER"),
    name("DUMMYMAT"),
    name("DUMMYPHY"),
    name("DUMMYLOD"),
    kDummyPoint,  // 40
    kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint,
    kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint,  // 50
    kRefused,
    name("DUMMYNAM"),
    kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint, kDummyPoint,
    kDummyPoint, kDummyPoint,
    kRefused,  // 60
    kRefused,
    existing("'BCMDEF-OLD'", "'LMDEF-OLD'"),
    existing("'BOUND-OLD'", "'LOAD-OLD'"),
    kRefused,
    existing("'RE-OLD'"),
    existing("'PMOD-OLD'"),
    {Answer::ByAnswer3, "'POINT-OLD'", {}},
    {Answer::ByAnswer3, "'POINT-OLD'", {}},
    {Answer::ByAnswer3, "'POINT-OLD'", {}},
    name("DUMMYTCD"),  // 70
    name("DUMMYSCD"),
    name("DUMMYLMD"),
    name("DUMMYLOD"),
    name("DUMMYLOD"),
    name("DUMMYREI"),
    name("DUMMYMOD"),
    name("DUMMYRES"),
    kPointOld,
    kDummyPoint,
    kPointOld,  // 80
    kPointOld, kPointOld, kPointOld, kPointOld, kPointOld,
    kPointOld, kPointOld, kPointOld, kPointOld, kPointOld,  // 90
    kPointOld, kPointOld, kPointOld, kPointOld, kPointOld,
    kPointOld, kPointOld, kPointOld, kPointOld, kPointOld,  // 100
}};

// Object types with a placeholder answer; every other type is refused.
struct ObjectPlaceholder {
  int32_t type;
  Placeholder placeholder;
};

// DUMOLD searches these rows in order; a type not listed, e.g. 25 or 33, is refused.
constexpr std::array<ObjectPlaceholder, 15> kObjectTypes{{
    {12, existing("'SET-OLD'")},
    {22, name("DUMMYSET")},
    {23, name("DUMMYSHP")},
    {24, existing("'SHAPE-OLD'")},
    {26, name("DUMMYLIN")},
    {27, existing("'LINE-OLD'")},
    {28, name("DUMMYSYS")},
    {29, existing("'CSYS-OLD'")},
    {30, name("DUMMYSYM")},
    {31, existing("'SYM-SET-OLD'")},  // 10
    {32, existing("'NAME-OLD'")},
    {34, name("DUMMYMON")},
    {35, existing("'MONTAGE-OLD'")},
    {36, existing("'NODE-OLD'")},
    {37, existing("'ELEM-OLD'")},
}};

// Answer 3 of the command chooses a definition table: the material or property table
// keywords, or an answer of kind 8 or 9.
constexpr std::array<int32_t, 4> kTableAnswers = {432, 434, -8, -9};
// ITEM(3) is read only when the command has at least three answers; with fewer, kinds 67-69 expect
// 'POINT-OLD'.
constexpr int32_t kTableAnswer = 3;

bool answer3ChoosesTable() {
  if (gMnuCtl.answerCount < kTableAnswer) return false;
  const int32_t a3 = ITEM(kTableAnswer);
  return std::find(kTableAnswers.begin(), kTableAnswers.end(), a3) != kTableAnswers.end();
}

// Whether the token, as a text of 20 characters, begins with KEYWORD.
bool tokenShows(std::span<const int32_t> line, int32_t first, int32_t last,
                std::string_view keyword) {
  // The token's codes are copied into 20 blanks; positions outside LINE stay blank, and LAST below
  // FIRST gives an all-blank text.
  std::array<int32_t, kTokenChars> text;
  text.fill(kBlankCode);
  const int32_t n = std::min(last - first + 1, kTokenChars);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = first + k;
    if (p >= 1 && p <= static_cast<int32_t>(line.size())) {
      text[static_cast<std::size_t>(k)] = line[static_cast<std::size_t>(p - 1)];
    }
  }
  // A keyword longer than the 20-character text can never be shown, so it is refused before the
  // text is indexed.
  if (static_cast<int32_t>(keyword.size()) > kTokenChars) return false;
  // Only the keyword's length is compared, so a token with more after the keyword still matches; a
  // shorter token such as 'POINT fails at the first blank, against the keyword's '-'.
  for (std::size_t k = 0; k < keyword.size(); ++k) {
    if (text[k] != codeOf(keyword[k])) return false;
  }
  return true;
}

void answer(const Placeholder& p, std::span<const int32_t> line, int32_t first, int32_t last,
            ArgumentCheck& check) {
  // The refusal result is written first, so every early return leaves no match, operator 1 and
  // value 0.
  check.status = kCheckNoMatch;
  check.oper = kPlainOperator;
  check.real = 0.0f;
  Answer a = p.answer;
  // Resolved before the switch: a chosen definition table refuses, anything else expects
  // 'POINT-OLD' as an existing object.
  if (a == Answer::ByAnswer3) a = answer3ChoosesTable() ? Answer::Refused : Answer::Existing;
  switch (a) {
    case Answer::Refused:
    case Answer::ByAnswer3:
      return;
    case Answer::Existing: {
      // The grid keyword is used only when the row has one; otherwise the same text serves both
      // vocabularies.
      const std::string_view keyword = GRIDMD() == 1 && !p.grid.empty() ? p.grid : p.text;
      if (!tokenShows(line, first, last, keyword)) return;
      // A keyword match answers just as FirstObject does: exact, with list value 1.
      [[fallthrough]];
    }
    case Answer::FirstObject:
      check.status = kCheckExact;
      check.valueCode = kListValueCode;
      check.listValue = 1;
      return;
    case Answer::Name: {
      // The name is cut to the room left in the answer text store.
      const auto n = std::min(p.text.size(), check.text.size());
      for (std::size_t k = 0; k < n; ++k) check.text[k] = codeOf(p.text[k]);
      check.status = kCheckExact;
      check.valueCode = kTextValueCode;
      // The list value carries the count of codes written, e.g. 8 for DUMMYPNT when the store
      // holds at least 8.
      check.listValue = static_cast<int32_t>(n);
      return;
    }
  }
}

}  // namespace

void DUMNAM(int32_t kind, std::span<const int32_t> line, int32_t first, int32_t last,
            ArgumentCheck& check) {
  // Kinds 1-100 index the table from 0; any other kind, 0 and negatives included, gets the refusal
  // result.
  if (kind < 1 || kind > static_cast<int32_t>(kSpecialKinds.size())) {
    answer(kRefused, line, first, last, check);
    return;
  }
  answer(kSpecialKinds[static_cast<std::size_t>(kind - 1)], line, first, last, check);
}

void DUMOLD(int32_t type, std::span<const int32_t> line, int32_t first, int32_t last,
            ArgumentCheck& check) {
  for (const ObjectPlaceholder& row : kObjectTypes) {
    if (row.type == type) {
      answer(row.placeholder, line, first, last, check);
      return;
    }
  }
  answer(kRefused, line, first, last, check);
}

}  // namespace kvr
