// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A call that could not be answered finds no face and reports the element unreadable.
extern "C" KVR_EXPORT void dll_uefac2(int32_t* mode, int32_t* element, int32_t* shape,
                                      int32_t* kind, int32_t* number, int32_t* rkind,
                                      int32_t* rnumber, int32_t* target, int32_t* nodeCount,
                                      int32_t* work, int32_t* size, int32_t* start, int32_t* faces,
                                      int32_t* faceCount, int32_t* status) {
  // Unlike the fallbacks that write only STATUS, this one also sets FACECOUNT to 0, so a host that
  // loops over the found faces sees none. STATUS gets KVR_UEFAC2_UNREADABLE unless another code is
  // passed in.
  kvr::forwardCall(
      [&] {
        // WORK is bounded by SIZE, with a negative SIZE treated as 0. FACES is fixed at 6 words,
        // so the host's array must hold at least 6 ints whatever the element shape.
        kvr::UEFAC2(*mode, *element, *shape, *kind, *number, *rkind, *rnumber, *target,
                    *nodeCount, std::span<int32_t>(work, static_cast<size_t>(std::max(*size, 0))),
                    *size, *start, std::span<int32_t, 6>(faces, 6), *faceCount, *status);
      },
      [&](int32_t code = KVR_UEFAC2_UNREADABLE) {
        *faceCount = 0;
        *status = code;
      },
      kvr::kQueryRoad);
}
