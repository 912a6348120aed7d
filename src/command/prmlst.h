// SPDX-License-Identifier: MIT
// PRMLST: the value list shown with a prompt. The prompt builder fills it from the current
// menu; the console prompt (MENPRM, plot/alpbox.h) prints entries 1..count above the
// prompt, one per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ftext.h"

namespace kvr {

struct PrmLst {
  static constexpr int32_t kMaxEntries = 100;
  static constexpr int32_t kEntryLength = 25;

  int32_t count = 0;
  std::array<int32_t, kMaxEntries> codes{};  // display code of each entry
  std::array<std::array<char, kEntryLength>, kMaxEntries> texts = blankTexts();

  int32_t& code(int32_t k) { return codes[static_cast<size_t>(k - 1)]; }
  FText text(int32_t k) { return FText(texts[static_cast<size_t>(k - 1)].data(), kEntryLength); }
  // Entry K as shown, without its trailing blanks (a blank entry as one blank).
  std::string_view shown(int32_t k) const {
    const auto& t = texts[static_cast<size_t>(k - 1)];
    size_t n = t.size();
    while (n > 1 && t[n - 1] == ' ') --n;
    return std::string_view(t.data(), n);
  }

 private:
  static constexpr std::array<std::array<char, kEntryLength>, kMaxEntries> blankTexts() {
    std::array<std::array<char, kEntryLength>, kMaxEntries> t{};
    for (auto& e : t) e.fill(' ');
    return t;
  }
};

// PRMLST, read-only: the command interpreter writes the block through its object
// (command/own/prmlst.h); the console prompt reads the count and the entries.
extern const PrmLst& PRMLST;

// Beside the list: the pick code and pick text of the last pick keyword answered at the
// keyboard (PCKLBL), as a prompt would label the pick. Nothing in the library reads them.
struct PickLabel {
  static constexpr int32_t kTextLength = 30;
  int32_t code = 0;
  std::array<char, kTextLength> chars = [] {
    std::array<char, kTextLength> t{};
    t.fill(' ');
    return t;
  }();
  FText text() { return FText(chars.data(), kTextLength); }
};

}  // namespace kvr
