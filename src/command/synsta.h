// SPDX-License-Identifier: MIT
// SYNSTA: the synonym state of the command interpreter. Beside the synonym table it holds
// the synonyms-active flag, which the answer-line reader clears while it works. The
// command echo switch, which also says whether synonym changes are reported, is the
// runtime's (runtime/cmdstate.h), since the floors below read it too.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kvr {

struct SynSta {
  static constexpr int32_t kMaxSynonyms = 300;
  static constexpr int32_t kNameCodes = 12;
  static constexpr int32_t kSubstitutionCodes = 80;
  static constexpr int32_t kPriority = 7;  // the search number of a priority synonym

  int32_t count = 0;   // synonyms 1..count are in use
  int32_t active = 0;  // 1 once the synonym file is found or a synonym defined
  std::array<std::array<int32_t, kNameCodes>, kMaxSynonyms> names{};  // code lines
  std::array<int32_t, kMaxSynonyms> searchNumbers{};  // least abbreviation, 1..6, or 7
  std::array<std::array<int32_t, kSubstitutionCodes>, kMaxSynonyms> substitutions{};

  std::span<int32_t, kNameCodes> name(int32_t k) { return names[static_cast<size_t>(k - 1)]; }
  int32_t& searchNumber(int32_t k) { return searchNumbers[static_cast<size_t>(k - 1)]; }
  std::span<int32_t, kSubstitutionCodes> substitution(int32_t k) {
    return substitutions[static_cast<size_t>(k - 1)];
  }
};

}  // namespace kvr
