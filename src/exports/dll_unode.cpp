// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A node that could not be read is answered as one out of range.
extern "C" KVR_EXPORT void dll_unode(int32_t* node, float* xyz, int32_t* status) {
  kvr::forwardCall([&] { kvr::UNODE(*node, std::span<float, 3>(xyz, 3), *status); },
                   [&](int32_t code = KVR_QUERY_OUT_OF_RANGE) { *status = code; }, kvr::kQueryRoad);
}
