// SPDX-License-Identifier: MIT
#include "command/prmtyp.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "command/mnuctl.h"
#include "command/mnutab.h"
#include "command/own/mnuctl.h"
#include "command/own/mnutab.h"
#include "command/own/prmlst.h"
#include "command/prmlst.h"
#include "command/vallst.h"
#include "messages/catalog.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

// Display codes.
constexpr int32_t kShowBlank = 1;
// Display codes 1 and 2 are only ever applied after the sign of the item's second word; 1 stands
// for a /TERMINATOR shown as a blank.
constexpr int32_t kShowKeyword = 2;
constexpr int32_t kShowPick = 4;
constexpr int32_t kShowPlaceholder = 5;

constexpr int32_t kTerminatorKeyword = 26;
// Keyword numbers 10 to 25, and 244, get display code 4 so that the prompt marks them as picks;
// every other keyword gets code 2.
constexpr int32_t kFirstPickKeyword = 10;
constexpr int32_t kLastPickKeyword = 25;
constexpr int32_t kCursorKeyword = 244;
constexpr int32_t kLastTokenClass = 9;
constexpr int32_t kMenuCountBase = 64;  // a record's entry count is taken modulo 64
constexpr int32_t kM804 = 804;

// A placeholder's value is the number of characters the prompt shows of its text.
struct Placeholder {
  std::string_view text;
  int32_t value;
};
// The words of the token classes 1 to 9, and of free text.
constexpr std::array<Placeholder, kLastTokenClass> kClassWords = {{
    {"'integer'", 11}, {"'real'", 8}, {"'ndc'", 7}, {"'ndc'", 7}, {"'text'", 8},
    {"'file'", 8}, {"'x-coord'", 11}, {"'y-coord'", 11}, {"'z-coord'", 11},
}};
constexpr Placeholder kFreeText = {"'string'", 10};

// An entry to add: its display code (before the optional sign), value and text.
struct Entry {
  int32_t code;
  int32_t value;
  std::string_view text;
};

// M804, then the list gathered so far.
void truncate(ValueList& list) {
  // The one integer the message reports is the entry limit, 100.
  const std::array<int32_t, 1> limit{kPromptEntries};
  MSGM(kM804, limit, {}, {}, {});
  PRMDSP(list);
}

// The keyword entry at word INDEX as a prompt entry; KEYWORDTEXT receives its characters.
Entry keywordEntry(int32_t index, std::array<char, kPromptTextLength>& keywordText) {
  // The header's quotient by kKeywordHeaderBase is the keyword number; its remainder, times the
  // characters per word, is the length of its text, cut to 80.
  const int32_t header = mnuWord(index);
  const int32_t number = header / kKeywordHeaderBase;
  // Token classes 1 to 9 never read their menu words; they become fixed placeholder entries.
  if (number >= 1 && number <= kLastTokenClass) {
    const Placeholder& p = kClassWords[static_cast<std::size_t>(number - 1)];
    return {kShowPlaceholder, p.value, p.text};
  }
  std::array<int32_t, kPromptTextLength> codes{};
  codes.fill(kBlankCode);
  const int32_t count = std::min(header % kKeywordHeaderBase * gMnuCtl.charsPerWord,
                                 kPromptTextLength);
  std::span<const int32_t> source;
  // Outside 1..kWords-1 the source stays empty, so CODAPP copies nothing and the entry has length
  // 0.
  if (index >= 1 && index < MnuTab::kWords) {
    source = std::span<const int32_t>(gMnuTab.words).subspan(static_cast<std::size_t>(index));
  }
  int32_t length = 0;
  CODAPP(source, count, codes, length);
  CODTXT(codes, length, FText(keywordText.data(), kPromptTextLength));
  const bool pick = (number >= kFirstPickKeyword && number <= kLastPickKeyword) ||
                    number == kCursorKeyword;
  // The entry value is the copied length, so PRMDSP shows exactly the keyword's characters.
  return {pick ? kShowPick : kShowKeyword, length,
          std::string_view(keywordText.data(), static_cast<std::size_t>(length))};
}

}  // namespace

void PRMTYP(int32_t record, std::span<int32_t> context, int32_t& stop) {
  stop = 0;
  ValueList list(kPromptEntries, kPromptTextLength);
  if (record == kNoMenuRecord) {
    PRMDSP(list);
    return;
  }
  // Item k of the record sits at word record+2k; a negative word record+2k+1 marks it optional.
  const int32_t items = mnuWord(record + 1) % kMenuCountBase;
  for (int32_t k = 1; k <= items; ++k) {
    const int32_t item = mnuWord(record + 2 * k);
    const int32_t sign = mnuWord(record + 2 * k + 1) < 0 ? -1 : 1;

    // A negative item names a value-list kind, whose entries VALLST appends itself.
    if (item < 0) {
      const int32_t before = list.count;
      int32_t status = kListDone;
      VALLST(context, -item, list, status);
      if (status == kListNoColumns) {
        stop = 1;
        return;
      }
      // Only entries appended by this VALLST call are recoded. For example, kind 0, value -6 and
      // sign -1 give -2, then 2 with value 6: the two negatives cancel.
      for (int32_t j = std::max(before, 0) + 1; j <= list.count; ++j) {
        int32_t code = sign * (list.kind(j) < 1 ? kShowKeyword : kShowPlaceholder);
        if (list.value(j) < 0) {
          code = -code;
          list.value(j) = -list.value(j);
        }
        list.kind(j) = code;
      }
      // A full list still keeps the entries recoded above before M804 is shown.
      if (status == kListFull) {
        truncate(list);
        return;
      }
      continue;
    }

    std::array<char, kPromptTextLength> keywordText{};
    // Item 0 is free text, shown as 'string'.
    Entry entry{kShowPlaceholder, kFreeText.value, kFreeText.text};
    if (item > 0) {
      if (mnuWord(item) / kKeywordHeaderBase == kTerminatorKeyword) {
        // At kMenuLevel the terminator ends the list; at other levels it shows as one blank.
        if (gMnuCtl.menuLevel == kMenuLevel) break;
        entry = {kShowBlank, 1, {}};
      } else {
        entry = keywordEntry(item, keywordText);
      }
    }
    // The check runs before appending, so the 101st entry raises M804 instead of being added.
    if (list.full()) {
      truncate(list);
      return;
    }
    list.append(sign * entry.code, entry.value, entry.text);
  }
  PRMDSP(list);
}

void PRMDSP(ValueList& list) {
  gPrmLst.count = std::clamp(list.count, 0, PrmLst::kMaxEntries);
  for (int32_t k = 1; k <= gPrmLst.count; ++k) {
    const FText shown = gPrmLst.text(k);
    // Blanking first pads every entry that is shorter than 25 characters.
    shown.fill(' ');
    const int32_t n = std::clamp(list.value(k), 0, std::min(PrmLst::kEntryLength, list.textLength()));
    shown.assign(list.text(k).view().substr(0, static_cast<std::size_t>(n)));
    gPrmLst.code(k) = list.kind(k);
  }
}

void CODAPP(std::span<const int32_t> source, int32_t count, std::span<int32_t> target,
            int32_t& position) {
  // A position outside 0..size copies nothing and leaves POSITION as it is.
  if (position < 0 || position > static_cast<int32_t>(target.size())) return;
  // Example: a target of 80, position 78 and count 5 copy 2 words and leave position at 80.
  const int32_t n = std::clamp(
      count, 0,
      std::min(static_cast<int32_t>(source.size()), static_cast<int32_t>(target.size()) - position));
  std::copy_n(source.begin(), n, target.begin() + position);
  position += n;
}

}  // namespace kvr
