// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The face node list holds 16 words. A search that could not be made lists no element.
extern "C" KVR_EXPORT void dll_ufacg2(int32_t* kind, int32_t* number, int32_t* rkind,
                                      int32_t* rnumber, int32_t* carrierKind,
                                      int32_t* carrierNumber, int32_t* faceNodeCount,
                                      int32_t* faceNodes, int32_t* face, int32_t* orientation,
                                      int32_t* elementCount, int32_t* work, int32_t* size,
                                      int32_t* status) {
  // On failure ELEMENTCOUNT is set to 0 before STATUS, so a host that reads the count first finds
  // no element. The code defaults to KVR_UFACG2_NO_ELEMENT.
  kvr::forwardCall(
      [&] {
        // FACENODES always spans 16 words, whatever FACENODECOUNT holds. Only WORK is sized by
        // SIZE: for example, SIZE 40 gives 40 words, and SIZE -2 gives 0 words instead of a
        // wrapped length.
        kvr::UFACG2(*kind, *number, *rkind, *rnumber, *carrierKind, *carrierNumber,
                    *faceNodeCount, std::span<int32_t>(faceNodes, 16), *face, *orientation,
                    *elementCount, std::span<int32_t>(work, static_cast<size_t>(std::max(*size, 0))),
                    *size, *status);
      },
      [&](int32_t code = KVR_UFACG2_NO_ELEMENT) {
        *elementCount = 0;
        *status = code;
      },
      kvr::kQueryRoad);
}
