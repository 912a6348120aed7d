// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// Nodes that could not be collected are answered as none found.
extern "C" KVR_EXPORT void dll_unodeg(int32_t* kind, int32_t* number, int32_t* count,
                                      int32_t* nodes, int32_t* size, int32_t* status) {
  // Besides setting STATUS, which defaults to KVR_UNODEG_NO_NODE, the fallback sets COUNT to 0.
  // The host then sees a count of 0 with the no-node code.
  kvr::forwardCall(
      [&] {
        // NODES is bounded by SIZE. A negative SIZE gives an empty span rather than the huge
        // length that a direct cast to size_t would produce.
        kvr::UNODEG(*kind, *number, *count,
                    std::span<int32_t>(nodes, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
      },
      [&](int32_t code = KVR_UNODEG_NO_NODE) {
        *count = 0;
        *status = code;
      },
      kvr::kQueryRoad);
}
