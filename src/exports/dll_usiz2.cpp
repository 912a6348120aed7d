// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A call not taken answers no model: every count 0.
extern "C" KVR_EXPORT void dll_usiz2(int32_t* sizes) {
  kvr::forwardCall([&] { kvr::USIZ2(std::span<int32_t, 50>(sizes, 50)); },
                   [&] { std::fill_n(sizes, 50, 0); }, kvr::kQueryRoad);
}
