// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A call not taken answers no model: every count 0.
extern "C" KVR_EXPORT void dll_usize(int32_t* sizes) {
  kvr::forwardCall([&] { kvr::USIZE(std::span<int32_t, 20>(sizes, 20)); },
                   [&] { std::fill_n(sizes, 20, 0); }, kvr::kQueryRoad);
}
