// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUA1CHATextLength == KVR_UA1CHA_TEXT_LENGTH);

// Codes 1..N of the host's array, at most the 80 the text holds.
extern "C" KVR_EXPORT void dll_ua1cha(int32_t* codes, int32_t* n, char* text) {
  kvr::forwardCall([&] {
    const int32_t count = std::clamp<int32_t>(*n, 0, KVR_UA1CHA_TEXT_LENGTH);
    kvr::UA1CHA(std::span<const int32_t>(codes, static_cast<size_t>(count)), *n,
                kvr::FText(text, KVR_UA1CHA_TEXT_LENGTH));
  }, [] {}, kvr::kQueryRoad);
}
