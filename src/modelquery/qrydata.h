// SPDX-License-Identifier: MIT
// What the queries share in reading the loaded model: the numbering words and the guard
// of the records the store holds (modeldb/recheld.h), and the two-word names.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"
#include "runtime/ftext.h"

namespace kvr {

// The two name words of record ID of name array K; false (WORDS untouched) when the array
// does not hold it.
bool nameWords(ArrayNo k, int32_t id, std::array<int32_t, 2>& words);

// The eight characters of two name words into NAME (cut at its length).
void writeName(const std::array<int32_t, 2>& words, FText name);

// The numbers 1..COUNT that have an entry of attribute TYPE, ascending and each once: the
// numbers a walk over 1..COUNT would find entries for, read from the entries the store
// holds, so that a count from a damaged file cannot make the walk longer than the list.
std::vector<int32_t> attributeIds(int32_t type, int32_t count);

}  // namespace kvr
